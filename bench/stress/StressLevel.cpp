/*
 * Builds the obstacle list from a seed and formats it as CSV text. The same seed has to give the
 * same level, so the order of the random draws is part of the result.
 */
#include "bench/stress/StressLevel.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "bench/stress/StressRandom.h"

namespace dl::stress {

std::vector<Obstacle> makeLevel(std::uint32_t seed) {
  Stream rng(seed, 1);
  std::vector<Obstacle> out;
  out.reserve(100);
  for (int k = 0; k < 100; ++k) {
    Obstacle o;
    o.k = k;
    // Draw order is fixed: x, z, yaw, then the size.
    o.x = rng.range(-90, 90);
    o.z = rng.range(-90, 90);
    o.yaw = rng.range(0, std::numbers::pi);
    o.wall = k % 2 == 0;
    // Both branches make exactly one size draw, so every obstacle takes four range calls and its
    // type doesn't shift the values of those after it.
    if (o.wall) {
      o.sizeX = static_cast<float>(rng.range(4, 12));
      o.sizeY = 3.0f;
      o.sizeZ = 0.5f;
    } else {
      const float e = static_cast<float>(rng.range(1, 3));
      o.sizeX = o.sizeY = o.sizeZ = e;
    }
    out.push_back(o);
  }
  return out;
}

std::string levelCsv(const std::vector<Obstacle>& level) {
  std::string out = "k,type,x,z,yaw_rad,size_x,size_y,size_z\n";
  char line[256];
  for (const Obstacle& o : level) {
    std::snprintf(line, sizeof line, "%d,%s,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f\n", o.k, o.wall ? "wall" : "crate",
                  o.x, o.z, o.yaw, o.sizeX, o.sizeY, o.sizeZ);
    out += line;
  }
  return out;
}

}  // namespace dl::stress
