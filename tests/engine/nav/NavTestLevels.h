#pragma once
// Hand-built levels for the navigation tests, as plain triangles.
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace dl::test {

struct Level {
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  std::span<const Vec3> verts() const { return vertices; }
  std::span<const int> tris() const { return indices; }

  // A quad of four corners, wound so its front faces `outward`.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, d);
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Floor from (x0, z0) to (x1, z1) at height y, walkable from above.
  void floor(float x0, float z0, float x1, float z1, float y = 0.0f) {
    quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, kUp);
  }
  // A closed box (faces outward) with its base on y = base, turned by yawDegrees about +Y.
  void box(const Vec3& centreOfBase, const Vec3& size, float yawDegrees = 0.0f) {
    const Quat q = fromEulerDegrees({0.0f, yawDegrees, 0.0f});
    const Vec3 h = size * 0.5f;
    const Vec3 mid = centreOfBase + Vec3(0.0f, h.y, 0.0f);
    auto p = [&](float sx, float sy, float sz) { return mid + q * Vec3(sx * h.x, sy * h.y, sz * h.z); };
    for (int axis = 0; axis < 3; ++axis)
      for (float s : {-1.0f, 1.0f}) {
        Vec3 n(0.0f);
        n[axis] = s;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        Vec3 c[4];
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
          Vec3 local(0.0f);
          local[axis] = s;
          local[u] = su[k];
          local[v] = sv[k];
          c[k] = p(local.x, local.y, local.z);
        }
        quad(c[0], c[1], c[2], c[3], q * n);
      }
  }
};

// The obstacle that stands between (-6, 0, 0) and (6, 0, 0).
inline constexpr Vec3 kWallBase{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kWallSize{2.0f, 2.0f, 8.0f};

// A 20 x 20 m ground (two triangles) with a 2 x 2 x 8 m box across the middle.
inline Level groundWithWall() {
  Level l;
  l.floor(-10.0f, -10.0f, 10.0f, 10.0f);
  l.box(kWallBase, kWallSize);
  return l;
}

inline Level openGround() {
  Level l;
  l.floor(-10.0f, -10.0f, 10.0f, 10.0f);
  return l;
}

// A 120 x 10 m corridor: longer than three bake tiles, so paths cross tile seams.
inline Level longCorridor() {
  Level l;
  l.floor(-60.0f, -5.0f, 60.0f, 5.0f);
  return l;
}

// Two 10 x 10 m islands with a 4 m gap between them along x.
inline Level twoIslands() {
  Level l;
  l.floor(-12.0f, -5.0f, -2.0f, 5.0f);
  l.floor(2.0f, -5.0f, 12.0f, 5.0f);
  return l;
}

// True when the segment a-b passes through the wall's footprint grown by `margin` (xz plane).
inline bool crossesWall(const Vec3& a, const Vec3& b, float margin) {
  const float hx = kWallSize.x * 0.5f + margin, hz = kWallSize.z * 0.5f + margin;
  // Slab clip of the segment against the rectangle.
  float t0 = 0.0f, t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.z - a.z}, o[2] = {a.x - kWallBase.x, a.z - kWallBase.z}, h[2] = {hx, hz};
  for (int k = 0; k < 2; ++k) {
    if (std::abs(d[k]) < 1e-9f) {
      if (std::abs(o[k]) > h[k]) return false;
      continue;
    }
    float ta = (-h[k] - o[k]) / d[k], tb = (h[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace dl::test
