/*
 * Turns a collider's fields and world scale into a Bullet shape plus the radius of a sphere that
 * fits inside it. The caller takes a ShapeParams snapshot, which can be compared with an earlier
 * one to detect a change, then passes it with the same collider to buildShape. Boxes, spheres and
 * capsules are sized from the snapshot alone, while a mesh is read from the collider and copied
 * into storage that the holder keeps alongside the shape.
 */
#include "engine/physics/bullet/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/bullet/BulletMath.h"

namespace dl::phys {

namespace {

// Degenerate sizes still get a tiny solid so Bullet's algorithms stay well defined.
constexpr float kMinExtent = 1e-4f;
// Bullet's default rounding of box corners, reduced for small boxes so they keep their shape.
constexpr float kBoxMargin = 0.04f;

float maxComponent(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

bool buildMesh(const MeshCollider& mesh, const Vec3& scale, ShapeHolder& out) {
  const auto& verts = mesh.vertices;
  const auto& idx = mesh.indices;
  if (idx.empty() || idx.size() % 3 != 0) {
    log::warn("MeshCollider on '{}': {} indices do not make whole triangles; ignored", mesh.object().path(),
              idx.size());
    return false;
  }
  // Bullet follows these indices through raw pointers without a bounds check, so one bad index
  // rejects the whole mesh.
  for (int i : idx) {
    if (i < 0 || static_cast<std::size_t>(i) >= verts.size()) {
      log::warn("MeshCollider on '{}': index {} is outside its {} vertices; ignored", mesh.object().path(), i,
                verts.size());
      return false;
    }
  }
  auto storage = std::make_unique<MeshStorage>();
  storage->xyz.reserve(verts.size() * 3);
  for (const Vec3& v : verts) {
    // The signed scale is baked into the vertices, so a mirrored object gets mirrored triangles;
    // the other kinds use its absolute value.
    const Vec3 s = v * scale;
    storage->xyz.insert(storage->xyz.end(), {s.x, s.y, s.z});
  }
  storage->indices = idx;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(idx.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->indices.data());
  part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
  part.m_numVertices = static_cast<int>(verts.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->xyz.data());
  part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  storage->array.addIndexedMesh(part, PHY_INTEGER);
  // Assigned before out.mesh, so a previous mesh shape in the holder is destroyed while the
  // storage it points into still exists.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(&storage->array, true);
  out.mesh = std::move(storage);
  out.innerRadius = 0.0f;
  return true;
}

}  // namespace

ShapeParams shapeParamsOf(const Collider& collider, const Vec3& worldScale) {
  ShapeParams p;
  p.kind = collider.shape();
  p.scale = worldScale;
  switch (p.kind) {
    case ColliderShape::Box:
      p.dims = static_cast<const BoxCollider&>(collider).size;
      break;
    case ColliderShape::Sphere:
      p.dims = Vec3(static_cast<const SphereCollider&>(collider).radius, 0.0f, 0.0f);
      break;
    case ColliderShape::Capsule: {
      const auto& c = static_cast<const CapsuleCollider&>(collider);
      p.dims = Vec3(c.radius, c.height, 0.0f);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(collider);
      // Vertex edits that leave both counts unchanged show up only through the revision.
      p.meshRevision = m.revision();
      p.meshVertices = m.vertices.size();
      p.meshIndices = m.indices.size();
      break;
    }
  }
  return p;
}

bool buildShape(const Collider& collider, const ShapeParams& p, ShapeHolder& out) {
  const Vec3 s = glm::abs(p.scale);
  switch (p.kind) {
    case ColliderShape::Box: {
      // Size (2, 4, 0) at scale (1, -0.5, 1) gives half extents (1, 1, 0.0001).
      const Vec3 half = glm::max(glm::abs(p.dims) * s * 0.5f, Vec3(kMinExtent));
      const float inner = std::min({half.x, half.y, half.z});
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // The full margin applies once the smallest half extent reaches 0.2; at 0.1 it is 0.02.
      box->setMargin(std::min(kBoxMargin, inner * 0.2f));
      out.shape = std::move(box);
      out.innerRadius = inner;
      return true;
    }
    case ColliderShape::Sphere: {
      // A sphere cannot stretch into an ellipsoid, so the largest axis scale wins: radius 0.5 at
      // scale (1, 3, 2) becomes 1.5.
      const float r = std::max(std::abs(p.dims.x) * maxComponent(s), kMinExtent);
      out.shape = std::make_unique<btSphereShape>(r);
      out.innerRadius = r;
      return true;
    }
    case ColliderShape::Capsule: {
      const float r = std::max(std::abs(p.dims.x) * std::max(s.x, s.z), kMinExtent);
      // The height includes both caps, whereas Bullet takes the distance between cap centres.
      // Unscaled, radius 0.5 and height 2 leave 1; height 0.5 is raised to 1 and leaves 0, a
      // sphere.
      const float total = std::max(std::abs(p.dims.y) * s.y, 2.0f * r);
      out.shape = std::make_unique<btCapsuleShape>(r, total - 2.0f * r);
      out.innerRadius = r;
      return true;
    }
    case ColliderShape::Mesh:
      return buildMesh(static_cast<const MeshCollider&>(collider), p.scale, out);
  }
  return false;
}

}  // namespace dl::phys
