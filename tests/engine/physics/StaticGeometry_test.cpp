// The static triangles navigation bakes from, and their content hash.
#include "engine/physics/StaticGeometry.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Collects the world's static colliders as an indexed triangle list and checks its counts, bounds,
// winding and hash. The fixture holds the output arrays: collect() fills them, and the small
// accessors read triangles back through the indices. Tests build a scene, call collect(), then
// inspect the result, so after any change to the scene collect() has to run again before the
// arrays mean anything.
class StaticGeometryTest : public PhysicsFixture {
 protected:
  // Called repeatedly within a test, so each collection must replace the previous one and not
  // append: the mask test expects 24 triangles, then 12.
  void collect(LayerMask mask = kAllLayers) { collectStaticTriangles(world, vertices, indices, mask); }
  std::size_t triangles() const { return indices.size() / 3; }
  Vec3 corner(std::size_t tri, int k) const {
    return vertices[static_cast<std::size_t>(indices[tri * 3 + static_cast<std::size_t>(k)])];
  }
  // Not normalised: the direction comes from the winding and the length is twice the triangle's
  // area. Callers that compare against a fixed component normalise it first.
  Vec3 normal(std::size_t tri) const {
    return glm::cross(corner(tri, 1) - corner(tri, 0), corner(tri, 2) - corner(tri, 0));
  }
  Vec3 centroid(std::size_t tri) const { return (corner(tri, 0) + corner(tri, 1) + corner(tri, 2)) / 3.0f; }
  // Every triangle faces away from `inside`, and every vertex lies within `reach` of it.
  void expectClosedAround(const Vec3& inside, float reach) {
    // triangles() rounds down, so leftover indices would otherwise go unnoticed.
    ASSERT_EQ(indices.size() % 3, 0u);
    for (std::size_t t = 0; t < triangles(); ++t) {
      // The sign test holds for convex shapes with `inside` in their interior. A triangle with no
      // area has a zero normal and fails too.
      EXPECT_GT(glm::dot(normal(t), centroid(t) - inside), 0.0f) << "triangle " << t << " faces inward";
      for (int k = 0; k < 3; ++k) EXPECT_LE(glm::length(corner(t, k) - inside), reach + 1e-4f);
    }
  }

  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

TEST_F(StaticGeometryTest, BoxGivesTwelveOutwardTrianglesInWorldSpace) {
  SceneObject& crate = staticBox("crate", Vec3(10.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 4.0f));
  crate.transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  collect();
  ASSERT_EQ(triangles(), 12u);
  // The farthest a corner can be is the half diagonal, sqrt(1 + 1 + 4) = 2.449, which the turn
  // leaves unchanged.
  expectClosedAround(Vec3(10.0f, 1.0f, 0.0f), glm::length(Vec3(1.0f, 1.0f, 2.0f)));
  float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vec3& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    maxY = std::max(maxY, v.y);
  }
  EXPECT_NEAR(minX, 8.0f, 1e-4f) << "turned a quarter: the long side runs along X";
  EXPECT_NEAR(maxX, 12.0f, 1e-4f);
  EXPECT_NEAR(maxY, 2.0f, 1e-4f);
  int up = 0;
  for (std::size_t t = 0; t < triangles(); ++t) up += glm::normalize(normal(t)).y > 0.99f ? 1 : 0;
  EXPECT_EQ(up, 2) << "the top face is walkable from above";
}

struct RoundCase {
  const char* name;
  bool capsule;
};

class RoundShapeTest : public StaticGeometryTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundShapeTest, TessellatesCoarselyWithinItsBounds) {
  SceneObject& o = object("round", Vec3(0.0f, 2.0f, 0.0f));
  if (GetParam().capsule) {
    auto& c = o.addComponent<CapsuleCollider>();
    // Half the height is 1.5, the same as the sphere's radius below. Both shapes therefore share
    // the reach of 1.5 and the range from 0.5 to 3.5 around y = 2.
    c.radius = 0.5f;
    c.height = 3.0f;
  } else {
    o.addComponent<SphereCollider>().radius = 1.5f;
  }
  collect();
  EXPECT_GE(triangles(), 8u);
  EXPECT_LE(triangles(), 128u) << "coarse";
  expectClosedAround(Vec3(0.0f, 2.0f, 0.0f), 1.5f);
  float top = -1e9f, bottom = 1e9f;
  for (const Vec3& v : vertices) {
    top = std::max(top, v.y);
    bottom = std::min(bottom, v.y);
  }
  // The reach check alone would accept a shape that is too small; these two need vertices exactly
  // at the poles.
  EXPECT_NEAR(top, 3.5f, 1e-4f);
  EXPECT_NEAR(bottom, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundShapeTest,
                         ::testing::Values(RoundCase{"Sphere", false}, RoundCase{"Capsule", true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(StaticGeometryTest, MeshPassesThroughTransformed) {
  SceneObject& floor = object("floor", Vec3(0.0f, 1.0f, 0.0f));
  floor.transform().setLocalScale(Vec3(2.0f));
  auto& mesh = floor.addComponent<MeshCollider>();
  // The edges run along +Z and then +X, and Z cross X is +Y, so the triangle faces up. Swapping
  // two indices would turn it over.
  mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  mesh.indices = {0, 1, 2};
  collect();
  ASSERT_EQ(triangles(), 1u);
  // Scaled, then moved: (0, 0, 1) becomes (0, 0, 2), then (0, 1, 2). These values are exact in
  // float, so plain equality works.
  EXPECT_EQ(corner(0, 1), Vec3(0.0f, 1.0f, 2.0f));
  EXPECT_GT(normal(0).y, 0.0f) << "winding kept";
}

TEST_F(StaticGeometryTest, OnlyActiveSolidStaticCollidersOnTheMask) {
  staticBox("floor", Vec3(0.0f), Vec3(1.0f));
  staticBox("elsewhere", Vec3(5.0f, 0.0f, 0.0f), Vec3(1.0f), 7);
  staticBox("zone", Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f)).getComponent<BoxCollider>()->isTrigger = true;
  staticBox("off", Vec3(0.0f, 9.0f, 0.0f), Vec3(1.0f)).setActive(false);
  staticBox("disabled", Vec3(0.0f, 7.0f, 0.0f), Vec3(1.0f)).getComponent<BoxCollider>()->setEnabled(false);
  SceneObject& crate = staticBox("crate", Vec3(-5.0f, 0.0f, 0.0f), Vec3(1.0f));
  crate.addComponent<RigidBody>();
  // The lid has no body of its own, but its parent does, so it moves with the crate and must be
  // left out as well.
  SceneObject& lid = staticBox("lid", Vec3(-5.0f, 1.0f, 0.0f), Vec3(1.0f));
  lid.transform().setParent(&crate.transform());
  collect();
  EXPECT_EQ(triangles(), 24u) << "floor and elsewhere";
  collect(kAllLayers & ~layerBit(7));
  EXPECT_EQ(triangles(), 12u);
  // Only the floor spans x from -0.5 to 0.5 among the two boxes counted before; "elsewhere" starts
  // at 4.5.
  for (const Vec3& v : vertices) EXPECT_LE(std::abs(v.x), 0.5f);
}

TEST_F(StaticGeometryTest, HashFollowsTheGeometry) {
  SceneObject& a = staticBox("a", Vec3(0.0f), Vec3(1.0f));
  collect();
  const std::uint64_t first = staticGeometryHash(vertices, indices);
  collect();
  // Needs a repeatable order of vertices and indices as well as equal values.
  EXPECT_EQ(staticGeometryHash(vertices, indices), first) << "same level, same key";
  a.transform().setPosition(Vec3(0.0f, 0.0f, 0.001f));
  collect();
  EXPECT_NE(staticGeometryHash(vertices, indices), first);
  EXPECT_NE(staticGeometryHash({}, {}), staticGeometryHash({Vec3(0.0f)}, {}));
  // The two zeros compare equal but differ in their bits, so hashing the raw bytes alone would
  // tell them apart.
  EXPECT_EQ(staticGeometryHash({Vec3(-0.0f)}, {}), staticGeometryHash({Vec3(0.0f)}, {}));
  EXPECT_NE(staticGeometryHash({Vec3(0.0f)}, {0, 0, 0}), staticGeometryHash({Vec3(0.0f)}, {}));
}

}  // namespace
}  // namespace dl::test
