#pragma once
// Builds the Bullet shape of one collider from its fields and its object's world scale.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace dl::phys {

// What a shape was built from; a difference means the shape must be built again.
struct ShapeParams {
  ColliderShape kind = ColliderShape::Box;
  Vec3 dims{0.0f};   // box: size; sphere: (radius); capsule: (radius, height); unscaled
  Vec3 scale{1.0f};  // the object's world scale
  unsigned meshRevision = 0;
  std::size_t meshVertices = 0;
  std::size_t meshIndices = 0;
  bool operator==(const ShapeParams&) const = default;
};

ShapeParams shapeParamsOf(const Collider& collider, const Vec3& worldScale);

// Triangles a mesh shape points into; they must outlive the shape.
struct MeshStorage {
  std::vector<float> xyz;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

struct ShapeHolder {
  std::unique_ptr<MeshStorage> mesh;
  std::unique_ptr<btCollisionShape> shape;
  float innerRadius = 0.0f;  // largest sphere inside the shape; sizes the swept sphere

  ShapeHolder() = default;
  ShapeHolder(ShapeHolder&& other) noexcept = default;
  ShapeHolder& operator=(ShapeHolder&& other) noexcept {
    shape.reset();  // before the mesh it may point into
    mesh = std::move(other.mesh);
    shape = std::move(other.shape);
    innerRadius = other.innerRadius;
    return *this;
  }
  ~ShapeHolder() { shape.reset(); }
};

// False (and a logged reason) when the collider describes no usable shape.
bool buildShape(const Collider& collider, const ShapeParams& params, ShapeHolder& out);

}  // namespace dl::phys
