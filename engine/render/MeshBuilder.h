#pragma once
// Builds flat-shaded low-poly meshes from simple solids. Every face is emitted with its own
// normal, derived from the winding, so shapes stay crisp however they are placed.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace dl {

// How a face is coloured: a palette slot shaded by a factor, or a fixed colour.
struct Paint {
  std::array<std::uint8_t, 4> rgba{255, 255, 255, 0};

  static Paint slot(PaletteSlot slot, float shade = 1.0f);
  static Paint rgb(float r, float g, float b);
};

class MeshBuilder {
 public:
  MeshBuilder();

  // Placement of the solids that follow, relative to the current one; pop restores it.
  void push(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f), const Vec3& scale = Vec3(1.0f));
  void pop();

  // A convex planar polygon (3+ points); its front faces away from `inside`.
  void face(std::initializer_list<Vec3> points, const Vec3& inside, Paint paint);
  void face(const Vec3* points, int count, const Vec3& inside, Paint paint);

  // Axis-aligned box around `center`.
  void box(const Vec3& center, const Vec3& size, Paint paint);
  // A ramp inside the box `center`/`size`: low along the -Z edge, full height at +Z.
  void wedge(const Vec3& center, const Vec3& size, Paint paint);
  // A gable: triangular section in the Z/Y plane (ridge on top), extruded along X.
  void prism(const Vec3& center, const Vec3& size, Paint paint);
  // Along +Y from `base`; a radius of 0 closes the end in a point. `sides` >= 3.
  void frustum(const Vec3& base, float bottomRadius, float topRadius, float height, int sides, Paint paint);
  void cylinder(const Vec3& base, float radius, float height, int sides, Paint paint) {
    frustum(base, radius, radius, height, sides, paint);
  }
  void cone(const Vec3& base, float radius, float height, int sides, Paint paint) {
    frustum(base, radius, 0.0f, height, sides, paint);
  }
  void sphere(const Vec3& center, float radius, int rings, int sides, Paint paint);

  int triangleCount() const { return static_cast<int>(vertices_.size() / 3); }
  MeshData build() const;

 private:
  void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside, Paint paint);

  std::vector<Mat4> placements_;
  std::vector<MeshVertex> vertices_;
};

}  // namespace dl
