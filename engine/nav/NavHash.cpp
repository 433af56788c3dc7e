/*
 * Hashes counts, coordinates and indices in order, so the same triangles listed in another order
 * hash differently.
 */
#include "engine/nav/NavHash.h"

namespace dl {

std::uint64_t hashGeometry(std::span<const Vec3> vertices, std::span<const int> indices) {
  Fnv1a h;
  h.u64(vertices.size());
  for (const Vec3& v : vertices) {
    h.f32(v.x);
    h.f32(v.y);
    h.f32(v.z);
  }
  h.u64(indices.size());
  for (int i : indices) h.i32(i);
  return h.value();
}

}  // namespace dl
