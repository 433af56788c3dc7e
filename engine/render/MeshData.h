#pragma once
// A low-poly mesh as drawn: a plain triangle list (three vertices per triangle, no sharing) so
// every face carries its own flat normal. Winding: cross(b - a, c - a) points out of the face.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Palette.h"

namespace dl {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  // r, g, b and a palette slot. With a slot the rgb shades the slot's colour (255 = as is);
  // without one (slot 0) the rgb is the colour.
  std::array<std::uint8_t, 4> color{255, 255, 255, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};

  int triangleCount() const { return static_cast<int>(vertices.size() / 3); }
  void computeBounds();
  Vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  // Radius of the sphere around boundsCenter() that holds every vertex.
  float boundsRadius() const;
};

bool operator==(const MeshVertex& a, const MeshVertex& b);

}  // namespace dl
