/*
 * Walks the world's objects, turns their solid, bodiless colliders into world-space triangles, and
 * can reduce such a triangle list to one 64-bit key. Each collider shape has its own add function,
 * which writes through a TriangleSink into the caller's two lists. Spheres and capsules share one
 * routine that spins a profile around an axis. Convex shapes get their winding from a point inside
 * them, while meshes keep their own winding unless the scale mirrors them.
 */
#include "engine/physics/StaticGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace dl {

namespace {

// Coarse on purpose: a navigation mesh needs the footprint, not a smooth surface.
constexpr int kSegments = 8;
constexpr float kPi = 3.14159265358979f;

// Holds references to the caller's lists, so an index from vertex() counts from the start of the
// whole list and not from the current collider.
class TriangleSink {
 public:
  TriangleSink(std::vector<Vec3>& v, std::vector<int>& i) : vertices_(v), indices_(i) {}

  int vertex(const Vec3& p) {
    vertices_.push_back(p);
    return static_cast<int>(vertices_.size()) - 1;
  }
  // Winds (a, b, c) so its normal points away from `inside`, a point within the convex solid.
  void outward(int a, int b, int c, const Vec3& inside) {
    const Vec3& pa = vertices_[static_cast<std::size_t>(a)];
    const Vec3& pb = vertices_[static_cast<std::size_t>(b)];
    const Vec3& pc = vertices_[static_cast<std::size_t>(c)];
    const Vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::dot(n, (pa + pb + pc) / 3.0f - inside) < 0.0f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }
  // For meshes, which need not be convex and so offer no inside point to judge the winding by.
  void raw(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }

 private:
  std::vector<Vec3>& vertices_;
  std::vector<int>& indices_;
};

void addBox(const BoxCollider& box, TriangleSink& out) {
  const Transform& t = box.transform();
  const Vec3 half = box.size * 0.5f;
  // Bits 0, 1 and 2 of the corner number pick the sign on x, y and z: corner 5 is (+, -, +).
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 local =
        box.center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    corner[i] = out.vertex(t.transformPoint(local));
  }
  // Corners go round each face, so a cut from the first to the third splits it into two triangles.
  // Their winding is left to outward().
  static constexpr int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                       {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  const Vec3 inside = t.transformPoint(box.center);
  for (const auto& f : kFaces) {
    out.outward(corner[f[0]], corner[f[1]], corner[f[2]], inside);
    out.outward(corner[f[0]], corner[f[2]], corner[f[3]], inside);
  }
}

// A solid of revolution about `axis`: rings of (offset along the axis, radius) from top to
// bottom; a zero radius is a pole.
void addRevolved(const Vec3& center, const Quat& rotation, const std::vector<Vec2>& profile,
                 TriangleSink& out) {
  std::vector<std::array<int, kSegments>> rings;
  rings.reserve(profile.size());
  for (const Vec2& p : profile) {
    std::array<int, kSegments> ring{};
    // Negative radii count as poles too, because the sine of the rounded pi at the end of a
    // profile comes out slightly below zero. A pole is one vertex repeated round the ring.
    if (p.y <= 0.0f) {
      ring.fill(out.vertex(center + rotation * Vec3(0.0f, p.x, 0.0f)));
    } else {
      for (int s = 0; s < kSegments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        ring[static_cast<std::size_t>(s)] =
            out.vertex(center + rotation * Vec3(std::cos(a) * p.y, p.x, std::sin(a) * p.y));
      }
    }
    rings.push_back(ring);
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const auto i0 = static_cast<std::size_t>(s);
      const auto i1 = static_cast<std::size_t>((s + 1) % kSegments);
      const int a = rings[r][i0], b = rings[r][i1], c = rings[r + 1][i1], d = rings[r + 1][i0];
      // Next to a pole two of the four corners are the same vertex, so one of the two triangles
      // would have no area and is skipped.
      if (a != b) out.outward(a, b, c, center);
      if (c != d) out.outward(a, c, d, center);
    }
  }
}

float maxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

void addSphere(const SphereCollider& sphere, TriangleSink& out) {
  const Transform& t = sphere.transform();
  const Vec3 s = t.lossyScale();
  const float r = std::abs(sphere.radius) * std::max(maxAbs(s.x, s.y), std::abs(s.z));
  // Five points from pole to pole: with radius 0.5 the second is at (0.354, 0.354). Revolved, they
  // give 26 vertices and 48 triangles.
  std::vector<Vec2> profile;
  for (int i = 0; i <= 4; ++i) {
    const float a = kPi * static_cast<float>(i) / 4.0f;
    profile.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  addRevolved(t.transformPoint(sphere.center), t.rotation(), profile, out);
}

void addCapsule(const CapsuleCollider& capsule, TriangleSink& out) {
  const Transform& t = capsule.transform();
  const Vec3 s = t.lossyScale();
  const float r = std::abs(capsule.radius) * maxAbs(s.x, s.z);
  // The height includes both caps: height 2 and radius 0.5 leave 0.5 on each side of the centre. A
  // height below the diameter is held at 0, which gives a sphere.
  const float half = std::max(std::abs(capsule.height) * std::abs(s.y) * 0.5f - r, 0.0f);
  std::vector<Vec2> profile;
  for (int i = 0; i <= 2; ++i) {
    const float a = kPi * static_cast<float>(i) / 4.0f;
    profile.emplace_back(half + r * std::cos(a), r * std::sin(a));
  }
  // The 90 degree point occurs in both loops, which puts a ring at each end of the straight side.
  for (int i = 2; i <= 4; ++i) {
    const float a = kPi * static_cast<float>(i) / 4.0f;
    profile.emplace_back(-half + r * std::cos(a), r * std::sin(a));
  }
  addRevolved(t.transformPoint(capsule.center), t.rotation(), profile, out);
}

void addMesh(const MeshCollider& mesh, TriangleSink& out) {
  const auto& idx = mesh.indices;
  // A bad index list drops the whole mesh before any vertex is written, so the output never holds
  // half a mesh.
  if (idx.size() % 3 != 0) return;
  for (int i : idx)
    if (i < 0 || static_cast<std::size_t>(i) >= mesh.vertices.size()) return;
  const Transform& t = mesh.transform();
  const Vec3 s = t.lossyScale();
  // An odd number of negative axes mirrors the mesh and turns its triangles inside out: scale (-1,
  // 1, 1) needs the swap below, (-1, -1, 1) does not.
  const bool mirrored = s.x * s.y * s.z < 0.0f;
  std::vector<int> map(mesh.vertices.size());
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    map[v] = out.vertex(t.transformPoint(mesh.center + mesh.vertices[v]));
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const int a = map[static_cast<std::size_t>(idx[i])];
    const int b = map[static_cast<std::size_t>(idx[i + 1])];
    const int c = map[static_cast<std::size_t>(idx[i + 2])];
    if (mirrored)
      out.raw(a, c, b);
    else
      out.raw(a, b, c);
  }
}

void fnv(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
}

}  // namespace

void collectStaticTriangles(World& world, std::vector<Vec3>& vertices, std::vector<int>& indices,
                            LayerMask layerMask) {
  vertices.clear();
  indices.clear();
  TriangleSink out(vertices, indices);
  world.forEachObject([&](SceneObject& o) {
    if (!(layerBit(o.layer()) & layerMask)) return;
    // The search up the ancestors runs at most once per object, and just for objects with a usable
    // collider. Finding a body ends the work on this object, and the walk goes on to the next.
    bool checkedBody = false;
    for (const auto& c : o.components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || !collider->isActiveAndEnabled() || collider->isTrigger) continue;
      if (!checkedBody) {
        if (o.getComponentInParent<RigidBody>()) return;
        checkedBody = true;
      }
      switch (collider->shape()) {
        case ColliderShape::Box:
          addBox(static_cast<const BoxCollider&>(*collider), out);
          break;
        case ColliderShape::Sphere:
          addSphere(static_cast<const SphereCollider&>(*collider), out);
          break;
        case ColliderShape::Capsule:
          addCapsule(static_cast<const CapsuleCollider&>(*collider), out);
          break;
        case ColliderShape::Mesh:
          addMesh(static_cast<const MeshCollider&>(*collider), out);
          break;
      }
    }
  });
}

std::uint64_t staticGeometryHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  std::uint64_t h = 14695981039346656037ull;
  // With the counts in front, lists of different lengths feed different bytes even where the rest
  // would run together alike.
  const std::uint64_t counts[2] = {vertices.size(), indices.size()};
  fnv(h, counts, sizeof(counts));
  for (const Vec3& v : vertices) {
    for (int k = 0; k < 3; ++k) {
      const float f = v[k] == 0.0f ? 0.0f : v[k];  // -0 and +0 are the same place
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof(bits));
      fnv(h, &bits, sizeof(bits));
    }
  }
  for (int i : indices) {
    const auto u = static_cast<std::uint32_t>(i);
    fnv(h, &u, sizeof(u));
  }
  return h;
}

}  // namespace dl
