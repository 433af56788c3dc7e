/*
 * Registers the triangle data and lets it be replaced at run time.
 */
#include "engine/physics/MeshCollider.h"

namespace dl {

DL_REGISTER_COMPONENT(MeshCollider, Collider) {
  t.field("vertices", &MeshCollider::vertices);
  t.field("indices", &MeshCollider::indices);
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  // Assigning to the public vectors directly leaves this count unchanged.
  ++revision_;
}

}  // namespace dl
