#pragma once
// Level geometry as triangles. Always static: under a RigidBody it is ignored (logged once).
#include <vector>

#include "engine/physics/Collider.h"

namespace dl {

class MeshCollider : public Collider {
  DL_COMPONENT(MeshCollider)
 public:
  // Local-space vertices and three indices per triangle.
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  // Replaces the geometry of a live collider (the physics copy is rebuilt at the next step).
  void setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
  unsigned revision() const { return revision_; }

  ColliderShape shape() const override { return ColliderShape::Mesh; }

 private:
  unsigned revision_ = 0;
};

}  // namespace dl
