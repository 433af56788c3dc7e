// Baking and querying a navmesh built from hand-made triangles.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/nav/NavDebugDraw.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestLevels.h"

namespace dl {
namespace {

// Checks the baked navmesh through its queries: nearest point, on-mesh test, path, random point
// and raycast. The fixture bakes a walled floor and a pair of islands once, and its tests share
// them through const pointers; tests that need another level, a build report or a failing build
// bake their own. Expected positions allow for erosion by the agent radius and for the coarseness
// of the cells. The last tests cover tile seams, debug edges, and the reading and hashing of
// settings.
class NavMeshTest : public ::testing::Test {
 protected:
  // A failed bake leaves a null pointer here instead of stopping the suite, which is why tests
  // using the shared meshes start by asserting that theirs is not null.
  static void SetUpTestSuite() {
    const test::Level level = test::groundWithWall();
    wallMesh_ = NavMeshBuilder().build(level.verts(), level.tris());
    const test::Level islands = test::twoIslands();
    islandMesh_ = NavMeshBuilder().build(islands.verts(), islands.tris());
    wall_ = wallMesh_.get();
    islands_ = islandMesh_.get();
  }
  // Frees the meshes when the suite ends; as static members they would otherwise live until the
  // program exits.
  static void TearDownTestSuite() {
    wallMesh_.reset();
    islandMesh_.reset();
  }
  // Baked once for the whole suite; the queries do not change them.
  static inline std::unique_ptr<NavMesh> wallMesh_;
  static inline std::unique_ptr<NavMesh> islandMesh_;
  // Borrowed from the owning pointers above, and const so that tests can call only const queries
  // on the shared meshes.
  static inline const NavMesh* wall_ = nullptr;
  static inline const NavMesh* islands_ = nullptr;
};

TEST_F(NavMeshTest, BakeReportsPolygonsAndTime) {
  const test::Level level = test::groundWithWall();
  NavBuildReport report;
  auto mesh = NavMeshBuilder().build(level.verts(), level.tris(), &report);
  ASSERT_NE(mesh, nullptr) << report.error;
  EXPECT_TRUE(report.ok);
  EXPECT_FALSE(report.fromCache);
  EXPECT_GT(report.polygonCount, 1);
  EXPECT_EQ(report.polygonCount, mesh->polygonCount());
  EXPECT_GT(report.milliseconds, 0.0);
  // Eroded by the agent radius at the level's edge.
  EXPECT_GT(mesh->boundsMin().x, -10.0f);
  // Together with the lower bound this shows that the mesh ends short of the floor's edge at 10 on
  // both sides.
  EXPECT_LT(mesh->boundsMax().x, 10.0f);
}

TEST_F(NavMeshTest, NearestPointSnapsOntoTheSurface) {
  ASSERT_NE(wall_, nullptr);
  struct Case {
    Vec3 query;
    Vec3 expectXz;  // where the snapped point must be (x, -, z)
    float tolerance;
  };
  // The floor ends at x = 10 and the agent radius is 0.5, so the rim lies near 9.5. The tolerance
  // of 0.35 there leaves room for about one 0.3 m cell, while points over open floor must keep x
  // and z almost exactly.
  const Case cases[] = {
      {{-6.0f, 1.2f, 3.0f}, {-6.0f, 0.0f, 3.0f}, 0.01f},   // above open floor: straight down
      {{5.0f, -0.5f, -2.0f}, {5.0f, 0.0f, -2.0f}, 0.01f},  // just under the floor: straight up
      {{10.5f, 0.0f, 0.0f}, {9.5f, 0.0f, 0.0f}, 0.35f},    // past the edge: back onto the eroded rim
  };
  for (const Case& c : cases) {
    auto p = wall_->nearestPoint(c.query);
    ASSERT_TRUE(p.has_value()) << c.query.x << "," << c.query.z;
    EXPECT_NEAR(p->y, 0.0f, 0.05f) << "feet height on a floor at y = 0";
    EXPECT_NEAR(p->x, c.expectXz.x, c.tolerance);
    EXPECT_NEAR(p->z, c.expectXz.z, c.tolerance);
  }
  EXPECT_FALSE(wall_->nearestPoint({40.0f, 0.0f, 0.0f}).has_value()) << "nothing within the search box";
  // The extents count from the centre: 35 reaches from x = 40 back to x = 5, well inside the
  // floor, whereas the default box stops short of the rim.
  EXPECT_TRUE(wall_->nearestPoint({40.0f, 0.0f, 0.0f}, {35.0f, 2.0f, 2.0f}).has_value())
      << "a wider box finds it";
}

TEST_F(NavMeshTest, IsOnMesh) {
  ASSERT_NE(wall_, nullptr);
  struct Case {
    Vec3 point;
    bool on;
  };
  // The wall's face is at x = -1, so -1.2 is only 0.2 m away from it, less than the 0.5 m radius.
  // In the same way 9.9 is too close to the edge at 10.
  const Case cases[] = {
      {{-6.0f, 0.0f, 0.0f}, true},  {{-6.0f, 0.3f, 0.0f}, true},  // within the vertical allowance
      {{-6.0f, 1.5f, 0.0f}, false},                               // floating
      {{0.0f, 0.0f, 0.0f}, false},                                // inside the wall
      {{-1.2f, 0.0f, 0.0f}, false},  // against the wall: eroded by the agent radius
      {{9.9f, 0.0f, 0.0f}, false},   // the eroded rim
      {{30.0f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(wall_->isOnMesh(c.point), c.on) << c.point.x << "," << c.point.y;
}

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
  ASSERT_NE(wall_, nullptr);
  std::vector<Vec3> corners;
  ASSERT_TRUE(wall_->findPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, corners));
  // A direct path has two corners, its start and its end, so a detour needs at least three.
  // Asserted because the checks below read the first and last corner.
  ASSERT_GE(corners.size(), 3u) << "a straight line would go through the wall";
  EXPECT_NEAR(corners.front().x, -6.0f, 0.01f);
  EXPECT_NEAR(corners.back().x, 6.0f, 0.01f);
  // Tests segments rather than corners, since two corners can both be clear of the wall while the
  // line between them cuts it.
  for (std::size_t i = 1; i < corners.size(); ++i)
    EXPECT_FALSE(test::crossesWall(corners[i - 1], corners[i], 0.3f))
        << "segment " << i << " cuts the wall (keeps less than 0.3 m of the 0.5 m radius)";
  for (const Vec3& c : corners) EXPECT_NEAR(c.y, 0.0f, 0.05f);
}

TEST_F(NavMeshTest, PathQueriesThatFindNothing) {
  ASSERT_NE(islands_, nullptr);
  struct Case {
    const char* what;
    Vec3 from, to;
  };
  const Case cases[] = {
      {"other island", {-7.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}},
      {"start off the mesh", {-7.0f, 0.0f, 30.0f}, {-4.0f, 0.0f, 0.0f}},
      {"end off the mesh", {-7.0f, 0.0f, 0.0f}, {-7.0f, 0.0f, 30.0f}},
  };
  // Starts with a point in it, so a failed query that left its output alone would be noticed.
  std::vector<Vec3> corners{{1.0f, 2.0f, 3.0f}};
  for (const Case& c : cases) {
    EXPECT_FALSE(islands_->findPath(c.from, c.to, corners)) << c.what;
    EXPECT_TRUE(corners.empty()) << c.what << ": stale corners left in the output";
  }
  // The success on one island shows that the first case fails because of the gap and not because
  // of its start point.
  EXPECT_TRUE(islands_->findPath({-7.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 3.0f}, corners)) << "same island";
}

TEST_F(NavMeshTest, RandomPointsCoverTheMeshAndFollowTheDraws) {
  ASSERT_NE(islands_, nullptr);
  std::uint32_t s = 12345;
  // Unsigned overflow wraps, which the generator relies on. Dropping the low 8 bits leaves 24,
  // which a float holds exactly, so the largest result is 16777215 / 16777216, still below 1.
  auto unit = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  int left = 0, right = 0;
  for (int i = 0; i < 400; ++i) {
    auto p = islands_->randomPoint(unit);
    ASSERT_TRUE(p.has_value());
    ASSERT_TRUE(islands_->isOnMesh(*p, 0.05f)) << p->x << "," << p->z;
    (p->x < 0 ? left : right)++;
  }
  // Equal areas: both islands get a fair share.
  EXPECT_GT(left, 140);
  // With 400 draws each side expects about 200 and a standard deviation of 10, so 140 leaves a
  // wide margin. The seed is fixed, so the sequence of draws is the same on each run.
  EXPECT_GT(right, 140);

  float fixed = 0.0f;
  // Captures by reference, so the loop below changes the draw by assigning to the variable.
  auto constant = [&fixed] { return fixed; };
  const auto a = islands_->randomPoint(constant);
  const auto b = islands_->randomPoint(constant);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b) << "the same draws give the same point";
  // 1.0 is the first value outside the half-open range that the generator above keeps to.
  for (float outOfRange : {1.0f, 7.0f, -3.0f}) {
    fixed = outOfRange;
    const auto c = islands_->randomPoint(constant);
    ASSERT_TRUE(c) << outOfRange;
    // A point on the surface snaps to itself, so a move of less than a millimetre shows that it
    // was already on the mesh.
    const auto snapped = islands_->nearestPoint(*c, {0.1f, 0.1f, 0.1f});
    ASSERT_TRUE(snapped) << outOfRange;
    EXPECT_LT(glm::length(*snapped - *c), 1e-3f) << "still a point of the mesh for a draw of " << outOfRange;
  }
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
  ASSERT_NE(wall_, nullptr);
  auto blocked = wall_->raycast({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(blocked.has_value());
  EXPECT_TRUE(blocked->hit);
  // The face at -1 less the 0.5 m radius gives -1.5; the tolerance accepts -1.85 to -1.15.
  EXPECT_NEAR(blocked->position.x, -1.5f, 0.35f) << "stops at the eroded wall edge";
  // The normal points back towards the start of the ray.
  EXPECT_NEAR(blocked->normal.x, -1.0f, 0.01f);

  auto clear = wall_->raycast({-6.0f, 0.0f, 6.0f}, {6.0f, 0.0f, 6.0f});
  ASSERT_TRUE(clear.has_value());
  EXPECT_FALSE(clear->hit) << "past the end of the wall";
  // A ray that meets nothing reports its end point as the position.
  EXPECT_NEAR(clear->position.x, 6.0f, 0.01f);
  // An empty result means the ray had no place to start, which callers must tell apart from a ray
  // that hit nothing.
  EXPECT_FALSE(wall_->raycast({40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}).has_value()) << "start off the mesh";
}

TEST_F(NavMeshTest, BadInputFailsWithAReason) {
  const test::Level level = test::openGround();
  struct Case {
    const char* what;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    NavSettings settings;
  };
  NavSettings badCell;
  badCell.cellSize = 0.0f;
  // Each row breaks one thing. The downward floor has valid indices but reversed winding, so it
  // offers no surface to walk on, and the last row pairs good geometry with a zero cell size.
  const Case cases[] = {
      {"no triangles", {}, {}, {}},
      {"index past the vertices", level.vertices, {0, 1, 9}, {}},
      {"half a triangle", level.vertices, {0, 1}, {}},
      {"floor facing down", level.vertices, {0, 2, 1, 0, 3, 2}, {}},
      {"bad settings", level.vertices, level.indices, badCell},
  };
  for (const Case& c : cases) {
    // A new report for each case, so an error from the one before cannot satisfy the checks.
    NavBuildReport report;
    EXPECT_EQ(NavMeshBuilder(c.settings).build(c.vertices, c.indices, &report), nullptr) << c.what;
    EXPECT_FALSE(report.ok) << c.what;
    EXPECT_FALSE(report.error.empty()) << c.what;
  }
}

TEST(NavMeshTiles, QueriesCrossTileSeams) {
  const test::Level level = test::longCorridor();
  auto mesh = NavMeshBuilder().build(level.verts(), level.tris());
  ASSERT_NE(mesh, nullptr);
  std::vector<Vec3> corners;
  ASSERT_TRUE(mesh->findPath({-55.0f, 0.0f, 0.0f}, {55.0f, 0.0f, 1.0f}, corners));
  // The two corners are the start and the end; an extra corner at a seam would raise the count.
  EXPECT_EQ(corners.size(), 2u) << "open floor: straight across every seam";
  auto ray = mesh->raycast({-55.0f, 0.0f, 0.0f}, {55.0f, 0.0f, 0.0f});
  ASSERT_TRUE(ray.has_value());
  EXPECT_FALSE(ray->hit);
  for (float x : {-38.4f, 0.0f, 38.4f, 40.0f}) EXPECT_TRUE(mesh->isOnMesh({x, 0.0f, 0.0f})) << x;

  std::vector<NavDebugLine> edges;
  appendNavMeshEdges(*mesh, edges);
  std::vector<std::pair<std::array<float, 6>, std::array<float, 6>>> seen;
  for (const NavDebugLine& l : edges) {
    const std::array<float, 6> ab{l.from.x, l.from.y, l.from.z, l.to.x, l.to.y, l.to.z};
    const std::array<float, 6> ba{l.to.x, l.to.y, l.to.z, l.from.x, l.from.y, l.from.z};
    for (const auto& [p, q] : seen) EXPECT_FALSE(p == ab || p == ba) << "edge drawn twice at x " << l.from.x;
    // Added only after the search, or the edge would match itself. Both directions are compared
    // because neighbouring polygons may list a shared edge in opposite order.
    seen.emplace_back(ab, ba);
  }
  int boundary = 0;
  for (const NavDebugLine& l : edges) boundary += l.color == navcolors::kBoundaryEdge;
  EXPECT_GE(boundary, 4);
  for (const NavDebugLine& l : edges) {
    if (l.color != navcolors::kBoundaryEdge) continue;
    // True outline edges lie along the sides, beyond 3.5 in z, or at the ends, beyond 58 in x. An
    // edge from z = -1 to z = 1 at x = 0 meets none of these conditions and fails.
    EXPECT_TRUE(std::abs(l.from.z) > 3.5f || std::abs(l.from.x) > 58.0f || std::abs(l.to.z) > 3.5f)
        << "a seam drawn as a boundary at x " << l.from.x;
  }
}

TEST(NavSettingsTest, SceneSettingsOverrideDefaults) {
  const NavSettings d;
  EXPECT_FLOAT_EQ(d.cellSize, 0.3f);
  EXPECT_FLOAT_EQ(d.agentRadius, 0.5f);
  EXPECT_EQ(d.vertsPerPoly, 6);

  // The scene's settings also hold keys that are not for navigation, such as gravity, and these
  // must not disturb the parse. The slope is written as an integer and still accepted for a float
  // setting.
  const NavSettings s = NavSettings::fromSceneSettings(
      R"({"navAgentRadius": 0.4, "navMaxSlope": 30, "navRegionMinSize": 4, "gravity": -9.8})");
  EXPECT_FLOAT_EQ(s.agentRadius, 0.4f);
  EXPECT_FLOAT_EQ(s.maxSlope, 30.0f);
  EXPECT_EQ(s.regionMinSize, 4);
  EXPECT_FLOAT_EQ(s.cellSize, d.cellSize) << "keys not given keep their defaults";

  struct Bad {
    const char* json;
    const char* logLine;
  };
  // The cases cover a wrong type, a value out of range, a fraction within the range of an integer
  // setting, and text that does not parse.
  const Bad bad[] = {
      {R"({"navAgentRadius": "wide"})",
       "nav settings: 'navAgentRadius' must be a number from 0 to 50, found \"wide\"; keeping 0.5"},
      {R"({"navVertsPerPoly": 9})",
       "nav settings: 'navVertsPerPoly' must be an integer from 3 to 6, found 9; keeping 6"},
      {R"({"navRegionMinSize": 2.5})",
       "nav settings: 'navRegionMinSize' must be an integer from 0 to 1000, found 2.5; keeping 8"},
      {"{not json", "nav settings: scene settings are not a JSON object; using the defaults"},
  };
  for (const Bad& b : bad) {
    log::clearTail();
    // Compares the whole struct, so a rejected value must leave the other settings at their
    // defaults too.
    EXPECT_EQ(NavSettings::fromSceneSettings(b.json), d) << b.json;
    EXPECT_TRUE(log::contains(b.logLine))
        << b.json << "\nlast: " << (log::tail(1).empty() ? "" : log::tail(1)[0]);
  }
}

TEST(NavSettingsTest, HashFollowsEveryValue) {
  const NavSettings d;
  EXPECT_EQ(d.hash(), NavSettings{}.hash());
  // Each copy differs from the defaults in one field, so a changed hash can only come from that
  // field. The cache key depends on this: a value missing from the hash would let a mesh baked
  // with other settings be reused.
  NavSettings a = d, b = d, c = d;
  a.agentRadius = 0.45f;
  b.vertsPerPoly = 5;
  c.detailSampleMaxError = 2.0f;
  for (const NavSettings& s : {a, b, c}) EXPECT_NE(s.hash(), d.hash());
}

}  // namespace
}  // namespace dl
