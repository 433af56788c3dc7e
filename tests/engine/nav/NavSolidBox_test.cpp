// Closed boxes are solid: their inside is never walkable, their top and the floor around them are.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestLevels.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// A box standing on a 30 x 30 m floor at the origin.
struct Crate {
  Vec3 size;
  float yawDegrees = 0.0f;

  Quat turn() const { return fromEulerDegrees({0.0f, yawDegrees, 0.0f}); }
  // World point from box coordinates: x, z from the centre, y from the floor.
  Vec3 at(float x, float y, float z) const { return turn() * Vec3(x, 0.0f, z) + Vec3(0.0f, y, 0.0f); }
  // Inside the volume by more than `margin` sideways and below the top; the mesh may read a top
  // up to a cell (0.2 m) low, which still counts as the top.
  bool inside(const Vec3& p, float margin) const {
    const Vec3 local = glm::inverse(turn()) * Vec3(p.x, 0.0f, p.z);
    return std::abs(local.x) < size.x * 0.5f - margin && std::abs(local.z) < size.z * 0.5f - margin &&
           p.y < size.y - 0.2f - margin;
  }
  test::Level level() const {
    test::Level l;
    l.floor(-15.0f, -15.0f, 15.0f, 15.0f);
    l.box({0.0f, 0.0f, 0.0f}, size, yawDegrees);
    return l;
  }
};

// Far from the box, on open floor.
constexpr Vec3 kOpenPoint{12.0f, 0.0f, 12.0f};

struct TallCase {
  const char* what;
  Crate crate;
};

// Taller than an agent and wide enough that its walls seal off a patch of floor of their own.
const TallCase kTallCrates[] = {
    {"square", {{5.0f, 3.0f, 5.0f}}},
    {"long", {{8.0f, 2.5f, 4.0f}}},
    {"turned 30", {{5.0f, 3.0f, 5.0f}, 30.0f}},
    {"turned 45", {{6.0f, 3.0f, 4.0f}, 45.0f}},
    {"turned 71.5", {{7.0f, 2.2f, 4.5f}, 71.5f}},
    {"turned 110", {{8.0f, 3.0f, 4.0f}, 110.0f}},
};

void PrintTo(const TallCase& c, std::ostream* os) {
  *os << c.what;
}

class TallCrate : public ::testing::TestWithParam<TallCase> {
 protected:
  void SetUp() override {
    const test::Level l = GetParam().crate.level();
    mesh = NavMeshBuilder().build(l.verts(), l.tris());
    ASSERT_NE(mesh, nullptr);
  }
  const Crate& crate() const { return GetParam().crate; }
  std::unique_ptr<NavMesh> mesh;
};

TEST_P(TallCrate, NoFloorInsideItsFootprint) {
  const Vec3 half = crate().size * 0.5f;
  for (float x = -half.x + 0.15f; x < half.x; x += 0.3f)
    for (float z = -half.z + 0.15f; z < half.z; z += 0.3f) {
      const Vec3 p = crate().at(x, 0.0f, z);
      EXPECT_FALSE(mesh->isOnMesh(p, 0.5f)) << "walkable floor inside at " << x << ", " << z;
    }
}

TEST_P(TallCrate, PointsInsideSnapOutOfItAndFindTheirWay) {
  const Vec3 half = crate().size * 0.5f;
  // Close to each wall at foot height: the floor just outside is the nearest mesh.
  const Vec3 nearWalls[] = {crate().at(half.x - 0.4f, 0.3f, 0.0f), crate().at(-half.x + 0.4f, 0.3f, 0.0f),
                            crate().at(0.0f, 0.3f, half.z - 0.4f), crate().at(0.0f, 0.3f, -half.z + 0.4f)};
  for (const Vec3& p : nearWalls) {
    const std::optional<Vec3> snapped = mesh->nearestPoint(p);
    ASSERT_TRUE(snapped) << p.x << ", " << p.z;
    EXPECT_FALSE(crate().inside(*snapped, 0.05f))
        << "snapped to " << snapped->x << ", " << snapped->y << ", " << snapped->z;
    EXPECT_NEAR(snapped->y, 0.0f, 0.25f) << "on the floor around it";
    std::vector<Vec3> corners;
    EXPECT_TRUE(mesh->findPath(*snapped, kOpenPoint, corners)) << "from " << snapped->x << ", " << snapped->z;
    EXPECT_TRUE(mesh->findPath(p, kOpenPoint, corners)) << "a query from inside starts outside";
  }
  // Chest height in the middle: the floor around is out of reach, so only the top can answer.
  if (const std::optional<Vec3> fromMiddle = mesh->nearestPoint(crate().at(0.0f, 1.2f, 0.0f))) {
    EXPECT_FALSE(crate().inside(*fromMiddle, 0.05f))
        << "snapped to " << fromMiddle->x << ", " << fromMiddle->y << ", " << fromMiddle->z;
  }
}

TEST_P(TallCrate, TopStaysASurface) {
  // Every tall crate here is wide enough for its top to survive erosion and region filtering.
  const Vec3 top = crate().at(0.0f, crate().size.y, 0.0f);
  EXPECT_TRUE(mesh->isOnMesh(top, 0.3f));
  std::vector<Vec3> corners;
  EXPECT_FALSE(mesh->findPath(top, kOpenPoint, corners)) << "too high to step down from";
}

std::string caseName(const ::testing::TestParamInfo<TallCase>& param) {
  std::string name = param.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Boxes, TallCrate, ::testing::ValuesIn(kTallCrates), caseName);

TEST(NavSolidBox, LowBoxesAreWalkedOntoAndOver) {
  struct Case {
    const char* what;
    Crate crate;
  };
  const Case cases[] = {
      {"step at the climb", {{3.0f, 0.4f, 3.0f}}},
      {"low step", {{3.0f, 0.2f, 3.0f}}},
      {"turned low step", {{4.0f, 0.3f, 3.0f}, 40.0f}},
  };
  for (const Case& c : cases) {
    const test::Level l = c.crate.level();
    const auto mesh = NavMeshBuilder().build(l.verts(), l.tris());
    ASSERT_NE(mesh, nullptr) << c.what;
    const Vec3 top = c.crate.at(0.0f, c.crate.size.y, 0.0f);
    EXPECT_TRUE(mesh->isOnMesh(top, 0.3f)) << c.what;
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh->findPath({-8.0f, 0.0f, 0.0f}, top, corners)) << c.what << ": up onto it";
    ASSERT_TRUE(mesh->findPath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, corners)) << c.what;
    EXPECT_EQ(corners.size(), 2u) << c.what << ": straight across, not around";
  }
}

TEST(NavSolidBox, FloorOutsideTheFootprintIsKept) {
  const Crate crate{{5.0f, 3.0f, 5.0f}, 30.0f};
  const test::Level l = crate.level();
  const auto mesh = NavMeshBuilder().build(l.verts(), l.tris());
  ASSERT_NE(mesh, nullptr);
  // Just beyond the agent radius and a cell from each wall.
  const Vec3 half = crate.size * 0.5f;
  const float off = 0.5f + 0.3f + 0.2f;
  const Vec3 around[] = {crate.at(half.x + off, 0.0f, 0.0f), crate.at(-half.x - off, 0.0f, 0.0f),
                         crate.at(0.0f, 0.0f, half.z + off), crate.at(0.0f, 0.0f, -half.z - off)};
  for (const Vec3& p : around) EXPECT_TRUE(mesh->isOnMesh(p, 0.3f)) << p.x << ", " << p.z;
}

TEST(NavSolidBox, OpenAndInsideOutBoxesStayHollow) {
  // Only closed, outward-facing boxes are solids; anything else keeps the surface bake.
  const Crate crate{{5.0f, 3.0f, 5.0f}};
  struct Case {
    const char* what;
    test::Level level;
  };
  test::Level open = crate.level();
  open.indices.resize(open.indices.size() - 6);  // drop the last face of the box
  test::Level insideOut = crate.level();
  for (std::size_t i = 6; i < insideOut.indices.size(); i += 3)
    std::swap(insideOut.indices[i + 1], insideOut.indices[i + 2]);
  const Case cases[] = {{"one face missing", open}, {"faces pointing in", insideOut}};
  for (const Case& c : cases) {
    const auto mesh = NavMeshBuilder().build(c.level.verts(), c.level.tris());
    ASSERT_NE(mesh, nullptr) << c.what;
    EXPECT_TRUE(mesh->isOnMesh(crate.at(0.0f, 0.0f, 0.0f), 0.3f)) << c.what << ": the floor inside is kept";
  }
}

TEST(NavSolidBox, SharedCornersCountAsOneBox) {
  // Eight corners shared by the twelve triangles, the way physics hands over a box collider.
  const Crate crate{{5.0f, 3.0f, 5.0f}, 20.0f};
  test::Level l;
  l.floor(-15.0f, -15.0f, 15.0f, 15.0f);
  const int base = static_cast<int>(l.vertices.size());
  for (int i = 0; i < 8; ++i)
    l.vertices.push_back(crate.at((i & 1) ? 2.5f : -2.5f, (i & 2) ? 3.0f : 0.0f, (i & 4) ? 2.5f : -2.5f));
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  const Vec3 mid = crate.at(0.0f, 1.5f, 0.0f);
  for (const auto& f : faces) {
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      int a = base + tri[0], b = base + tri[1], c = base + tri[2];
      const Vec3 &pa = l.vertices[a], &pb = l.vertices[b], &pc = l.vertices[c];
      if (glm::dot(glm::cross(pb - pa, pc - pa), (pa + pb + pc) / 3.0f - mid) < 0.0f) std::swap(b, c);
      l.indices.insert(l.indices.end(), {a, b, c});
    }
  }
  const auto mesh = NavMeshBuilder().build(l.verts(), l.tris());
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->isOnMesh(crate.at(0.0f, 0.0f, 0.0f), 0.5f));
  EXPECT_TRUE(mesh->isOnMesh(crate.at(0.0f, 3.0f, 0.0f), 0.3f));
}

// Default settings hashed by the bake revision before boxes became solid.
constexpr std::uint64_t kSurfaceBakeSettingsHash = 0xfd69418438a0c745ull;

TEST(NavSolidBox, CachesFromTheSurfaceBakeAreRebuilt) {
  test::TempDir dir;
  const NavCache cache((dir.path() / "navcache").string());
  const test::Level l = Crate{{5.0f, 3.0f, 5.0f}}.level();
  const std::uint64_t geometry = hashGeometry(l.verts(), l.tris());
  EXPECT_NE(NavSettings{}.hash(), kSurfaceBakeSettingsHash);

  // An entry as the surface bake stored it: same geometry and settings, older revision.
  const auto old = NavMeshBuilder().build(l.verts(), l.tris());
  ASSERT_NE(old, nullptr);
  Fnv1a oldKey;
  oldKey.u64(geometry);
  oldKey.u64(kSurfaceBakeSettingsHash);
  ASSERT_TRUE(cache.save("arena", oldKey.value(), *old));

  log::clearTail();
  NavBuildReport report;
  const auto mesh = NavMeshBuilder().buildCached(l.verts(), l.tris(), geometry, cache, "arena", &report);
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(report.fromCache);
  EXPECT_TRUE(log::contains("navmesh cache '" + cache.fileFor("arena") +
                            "' was made for other geometry or settings; rebuilding"));
  EXPECT_FALSE(mesh->isOnMesh({0.0f, 0.0f, 0.0f}, 0.5f));
}

}  // namespace
}  // namespace dl
