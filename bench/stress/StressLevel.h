#pragma once
// The stress workload's static level: a 200 x 200 m ground and 100 walls and crates drawn from
// stream 1 (even k a wall L x 3 x 0.5, odd k a crate cube), each rotated by yaw about +Y.
#include <cstdint>
#include <string>
#include <vector>

namespace dl::stress {

struct Obstacle {
  int k = 0;
  bool wall = false;
  double x = 0, z = 0, yaw = 0;
  // Sizes are what the physics engine is given: single precision, as the reference level has them.
  float sizeX = 0, sizeY = 0, sizeZ = 0;
};

std::vector<Obstacle> makeLevel(std::uint32_t seed);
// "k,type,x,z,yaw_rad,size_x,size_y,size_z" rows with six decimals, as the reference file.
std::string levelCsv(const std::vector<Obstacle>& level);

}  // namespace dl::stress
