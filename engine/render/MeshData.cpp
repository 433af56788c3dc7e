/*
 * Derives a mesh's bounding box from its vertices, and a radius from that box; vertices compare
 * exactly, with no tolerance.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

namespace dl {

void MeshData::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

float MeshData::boundsRadius() const {
  // Half the box diagonal: a unit cube gives sqrt(3) / 2, about 0.866.
  return glm::length(boundsMax - boundsMin) * 0.5f;
}

bool operator==(const MeshVertex& a, const MeshVertex& b) {
  return a.position == b.position && a.normal == b.normal && a.color == b.color;
}

}  // namespace dl
