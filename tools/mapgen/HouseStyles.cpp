#include "HouseStyles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "PartBuilder.h"

namespace mapgen {

namespace {

using parts::decor;
using parts::meshOf;

constexpr double kRuinWall = 0.3;
// A piece of a ruin's wall is about this long.
constexpr double kRuinPiece = 1.4;
constexpr double kWindowWidth = 1.2;
constexpr double kWindowPitch = 2.8;  // from one window's middle to the next
constexpr double kPane = 0.06;        // glass stands this far out of the face
constexpr double kDoorWidth = 1.5;
constexpr double kDoorHeight = 2.3;

MeshPart glass() {
  return meshOf("box", "glass");
}

// One face of a block: which way it looks and how long it is, in the house's frame.
struct Face {
  const char* name;
  double length;
  double out;     // distance of the face from the middle
  bool alongX;    // the face runs along local x (front and back)
  double facing;  // +1 or -1 along the face's normal axis
};

V3 onFace(const Face& f, double along, double y, double proud) {
  const double n = f.facing * (f.out + proud);
  return f.alongX ? V3{along, y, n} : V3{n, y, along};
}

V3 paneScale(const Face& f, double width, double height) {
  return f.alongX ? V3{width, height, kPane} : V3{kPane, height, width};
}

}  // namespace

double ruinPieceHeight(int seed, int piece) {
  // Broken, not random: the same seed always breaks the same way.
  static constexpr double kHeights[] = {1.0, 0.82, 0.55, 0.93, 0.4, 0.7, 0.88, 0.32, 0.64, 0.97, 0.5};
  constexpr int n = static_cast<int>(sizeof kHeights / sizeof kHeights[0]);
  return kHeights[((piece + seed * 4) % n + n) % n];
}

void buildBlockHouse(SceneNode& house, const House& h, int layer) {
  const double w = h.size.x, d = h.size.z, H = h.height;
  SceneNode body = parts::block(layer, "Body", h.source, "wall", V3{}, V3{w, H, d});
  body.mesh->color = h.color;
  body.mesh->pattern = 2;
  body.mesh->patternScale = 0.7;
  body.mesh->patternStrength = 0.08;
  house.children.push_back(body);
  // A cornice round the roof's edge and a stair head on the roof: drawn only, out of reach.
  house.children.push_back(
      decor("Cornice", h.source, meshOf("box", "trim"), V3{0, H - 0.2, 0}, V3{w + 0.3, 0.4, d + 0.3}));
  house.children.push_back(decor("StairHead", h.source, meshOf("box", "concrete"),
                                 V3{w * 0.2, H + 1.1, d * 0.15},
                                 V3{std::min(3.0, w * 0.3), 2.2, std::min(3.0, d * 0.3)}));

  const int floors = std::max(1, h.floors);
  const double storey = H / floors;
  const double paneHeight = std::min(1.5, storey * 0.48);
  const Face faces[] = {{"Front", w, d * 0.5, true, -1},
                        {"Back", w, d * 0.5, true, 1},
                        {"Left", d, w * 0.5, false, -1},
                        {"Right", d, w * 0.5, false, 1}};
  int window = 0;
  for (const Face& f : faces) {
    const int across = static_cast<int>(std::floor((f.length - 0.8) / kWindowPitch));
    if (across < 1) continue;
    const bool front = std::string(f.name) == "Front";
    for (int floor = 0; floor < floors; ++floor) {
      if (front && floor == 0 && h.shopfront) continue;
      for (int k = 0; k < across; ++k) {
        const double along = (k - (across - 1) * 0.5) * kWindowPitch;
        // The door takes the middle of the front's ground floor.
        if (front && floor == 0 && std::abs(along) < (kDoorWidth + kWindowWidth) * 0.5 + 0.2) continue;
        const double y = floor * storey + storey * 0.32 + paneHeight * 0.5;
        house.children.push_back(decor("Window" + std::to_string(++window), h.source, glass(),
                                       onFace(f, along, y, kPane * 0.5 - 0.02),
                                       paneScale(f, kWindowWidth, paneHeight)));
      }
    }
  }
  const Face& front = faces[0];
  const double doorHeight = std::min(kDoorHeight, storey - 0.3);
  if (h.shopfront) {
    const double glazing = std::min(2.6, storey - 0.7);
    house.children.push_back(decor("Shopfront", h.source, glass(),
                                   onFace(front, 0, 0.3 + glazing * 0.5, 0.01),
                                   paneScale(front, w * 0.82, glazing)));
    MeshPart awning = meshOf("box", h.awning ? "" : "accent");
    awning.color = h.awning;
    house.children.push_back(
        decor("Awning", h.source, awning, onFace(front, 0, glazing + 0.55, 0.7), V3{w * 0.86, 0.12, 1.4}));
  }
  house.children.push_back(decor("Door", h.source, meshOf("box", "wood"),
                                 onFace(front, 0, doorHeight * 0.5, kPane),
                                 paneScale(front, kDoorWidth, doorHeight)));
}

void buildRuinHouse(SceneNode& house, const House& h, int layer) {
  const double w = h.size.x, d = h.size.z, t = kRuinWall;
  int piece = 0;
  // A straight run of broken wall pieces from `a` to `b` along local x (at depth z) or z.
  auto run = [&](const std::string& name, double a, double b, double fixed, bool alongX) {
    const double length = b - a;
    if (length < 0.05) return;
    const int n = std::max(1, static_cast<int>(std::lround(length / kRuinPiece)));
    const double each = length / n;
    for (int k = 0; k < n; ++k) {
      const double height = std::max(0.6, h.height * ruinPieceHeight(h.seed, piece++));
      const double mid = a + each * (k + 0.5);
      const V3 base = alongX ? V3{mid, 0, fixed} : V3{fixed, 0, mid};
      const V3 size = alongX ? V3{each, height, t} : V3{t, height, each};
      SceneNode wall = parts::block(layer, name + std::to_string(k + 1), h.source, "wall", base, size);
      wall.mesh->color = h.color;
      wall.mesh->pattern = 2;
      wall.mesh->patternScale = 0.5;
      wall.mesh->patternStrength = 0.22;
      house.children.push_back(wall);
    }
  };
  auto face = [&](const std::string& name, double z, bool door) {
    if (!door) {
      run(name, -w * 0.5, w * 0.5, z, true);
      return;
    }
    run(name + "Left", -w * 0.5, -h.doorWidth * 0.5, z, true);
    run(name + "Right", h.doorWidth * 0.5, w * 0.5, z, true);
  };
  face("Front", -d * 0.5 + t * 0.5, true);
  face("Back", d * 0.5 - t * 0.5, h.backDoor);
  run("Left", -d * 0.5 + t, d * 0.5 - t, -w * 0.5 + t * 0.5, false);
  run("Right", -d * 0.5 + t, d * 0.5 - t, w * 0.5 - t * 0.5, false);
  // A fallen roof beam leaning from the floor onto the left wall; drawn only.
  const double beam = std::min(w, d) * 0.75;
  const double rise = std::min(0.9, h.height * 0.3);
  house.children.push_back(decor("Beam", h.source, meshOf("box", "wood"),
                                 V3{-w * 0.5 + beam * 0.5 + t, rise * 0.5, 0}, V3{beam, 0.22, 0.22},
                                 V3{0, 0, -std::atan2(rise, beam) * parts::kRadToDeg}));
}

}  // namespace mapgen
