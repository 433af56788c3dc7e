/*
 * Builds flat-shaded triangle meshes out of simple solids. Each shape splits its surface into
 * faces, faces become triangle fans, and every triangle passes through one function that applies
 * the current placement, picks the winding and appends three vertices. Shapes therefore list
 * corners in any rotational direction, but must supply a point inside the solid. Placements form a
 * stack that affects only shapes added while they are on it.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Clamping first keeps out-of-range input from wrapping in the cast: 1.2 gives 255, and 0.5 gives
// 127.5, rounded to 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The slot number travels in the fourth byte and the shade as equal red, green and blue; rgb()
// puts 0 in that byte instead.
Paint Paint::slot(PaletteSlot slot, float shade) {
  const std::uint8_t s = toByte(shade);
  return Paint{{s, s, s, static_cast<std::uint8_t>(slot)}};
}

Paint Paint::rgb(float r, float g, float b) {
  return Paint{{toByte(r), toByte(g), toByte(b), 0}};
}

MeshBuilder::MeshBuilder() : placements_{Mat4(1.0f)} {}

// Scale applies first, then rotation, then translation. Multiplying on the right of the current
// top makes the new placement relative to its parent.
void MeshBuilder::push(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
  Mat4 local = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(fromEulerDegrees(eulerDegrees)) *
               glm::scale(Mat4(1.0f), scale);
  placements_.push_back(placements_.back() * local);
}

void MeshBuilder::pop() {
  // The identity at the bottom is never popped, so placements_.back() stays valid even after
  // surplus pops.
  if (placements_.size() > 1) placements_.pop_back();
}

// Corners and the inside point go through the same matrix, so the facing test compares them in the
// mesh's own space. The normal is computed after the transform, which keeps it right under uneven
// scale.
void MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside, Paint paint) {
  const Mat4& m = placements_.back();
  Vec3 p[3] = {Vec3(m * Vec4(a, 1.0f)), Vec3(m * Vec4(b, 1.0f)), Vec3(m * Vec4(c, 1.0f))};
  const Vec3 in = Vec3(m * Vec4(inside, 1.0f));
  Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate slivers add nothing but noise
  n /= len;
  // Face away from the solid's inside whatever the placement did (mirroring included).
  if (glm::dot(n, (p[0] + p[1] + p[2]) / 3.0f - in) < 0.0f) {
    // Swapping two corners reverses the winding, and the normal flips with it so that both agree:
    // counter-clockwise seen from outside.
    std::swap(p[1], p[2]);
    n = -n;
  }
  for (const Vec3& q : p) vertices_.push_back(MeshVertex{q, n, paint.rgba});
}

// Fans out from the first point, so the points must run in order around a flat convex outline.
// Four points give triangles 0-1-2 and 0-2-3; fewer than three give none.
void MeshBuilder::face(const Vec3* points, int count, const Vec3& inside, Paint paint) {
  for (int i = 1; i + 1 < count; ++i) triangle(points[0], points[i], points[i + 1], inside, paint);
}

void MeshBuilder::face(std::initializer_list<Vec3> points, const Vec3& inside, Paint paint) {
  face(points.begin(), static_cast<int>(points.size()), inside, paint);
}

void MeshBuilder::box(const Vec3& c, const Vec3& size, Paint paint) {
  const Vec3 h = size * 0.5f;
  // Maps signs to corners: with a size of 2, 4, 6 around the origin, at(1, -1, 1) is (1, -2, 3).
  auto at = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
  face({at(1, -1, -1), at(1, 1, -1), at(1, 1, 1), at(1, -1, 1)}, c, paint);
  face({at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1)}, c, paint);
  face({at(-1, 1, -1), at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1)}, c, paint);
  face({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1)}, c, paint);
  face({at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1)}, c, paint);
  face({at(-1, -1, -1), at(-1, 1, -1), at(1, 1, -1), at(1, -1, -1)}, c, paint);
}

void MeshBuilder::wedge(const Vec3& c, const Vec3& size, Paint paint) {
  const Vec3 h = size * 0.5f;
  auto at = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
  // The centroid of the wedge, not of its box, is what lies inside it.
  const Vec3 in = c + Vec3(0.0f, -h.y / 3.0f, h.z / 3.0f);
  face({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1)}, in, paint);  // bottom
  face({at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1)}, in, paint);      // back
  face({at(-1, -1, -1), at(-1, 1, 1), at(1, 1, 1), at(1, -1, -1)}, in, paint);    // slope
  face({at(1, -1, -1), at(1, 1, 1), at(1, -1, 1)}, in, paint);
  face({at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1)}, in, paint);
}

void MeshBuilder::prism(const Vec3& c, const Vec3& size, Paint paint) {
  const Vec3 h = size * 0.5f;
  auto at = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
  const Vec3 in = c + Vec3(0.0f, -h.y / 3.0f, 0.0f);
  face({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1)}, in, paint);  // underside
  face({at(-1, -1, -1), at(-1, 1, 0), at(1, 1, 0), at(1, -1, -1)}, in, paint);    // front slope
  face({at(-1, -1, 1), at(1, -1, 1), at(1, 1, 0), at(-1, 1, 0)}, in, paint);      // back slope
  face({at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 0)}, in, paint);
  face({at(1, -1, -1), at(1, 1, 0), at(1, -1, 1)}, in, paint);
}

// A top radius of 0 makes a cone, whose sides are single triangles meeting at the tip and whose
// inside point sits lower, at a quarter of the height. A bottom radius of 0 needs no such case:
// the two bottom corners coincide, and triangle() drops the empty half of each quad.
void MeshBuilder::frustum(const Vec3& base, float r0, float r1, float height, int sides, Paint paint) {
  sides = std::max(sides, 3);
  const Vec3 in = base + Vec3(0.0f, height * (r1 > 0.0f ? 0.5f : 0.25f), 0.0f);
  auto ring = [&](int i, float r, float y) {
    // Half a step of offset puts flat sides, not corners, toward the axes.
    const float a = (static_cast<float>(i) + 0.5f) * 2.0f * kPi / static_cast<float>(sides);
    return base + Vec3(std::sin(a) * r, y, std::cos(a) * r);
  };
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    // Wraps the last side back to corner 0, closing the ring.
    const int j = (i + 1) % sides;
    if (r1 > 0.0f)
      face({ring(i, r0, 0.0f), ring(j, r0, 0.0f), ring(j, r1, height), ring(i, r1, height)}, in, paint);
    else
      face({ring(i, r0, 0.0f), ring(j, r0, 0.0f), base + Vec3(0.0f, height, 0.0f)}, in, paint);
    bottom.push_back(ring(i, r0, 0.0f));
    top.push_back(ring(i, r1, height));
  }
  // A cap is added only where its radius is above 0, since at a point there is nothing to close.
  if (r0 > 0.0f) face(bottom.data(), sides, in, paint);
  if (r1 > 0.0f) face(top.data(), sides, in, paint);
}

void MeshBuilder::sphere(const Vec3& c, float radius, int rings, int sides, Paint paint) {
  rings = std::max(rings, 2);
  sides = std::max(sides, 3);
  // Ring 0 is the top pole and the last ring the bottom one; with 4 rings, ring 2 is the equator.
  auto at = [&](int ring, int side) {
    const float lat = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    const float lon = 2.0f * kPi * (static_cast<float>(side) + 0.5f) / static_cast<float>(sides);
    return c + radius * Vec3(std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      const int t = (s + 1) % sides;
      // At a pole all sides share one point, so the first and last bands use triangles instead of
      // quads.
      if (r == 0)
        face({at(0, s), at(1, s), at(1, t)}, c, paint);
      else if (r == rings - 1)
        face({at(r, s), at(r + 1, s), at(r, t)}, c, paint);
      else
        face({at(r, s), at(r + 1, s), at(r + 1, t), at(r, t)}, c, paint);
    }
  }
}

// Copies the vertices, so the builder keeps its own and can go on adding shapes for a later build.
MeshData MeshBuilder::build() const {
  MeshData m;
  m.vertices = vertices_;
  m.computeBounds();
  return m;
}

}  // namespace dl
