// The generated meshes: every catalog name builds the same bytes every time, is a closed-ish
// solid facing outward, and has the size and origin its kind promises.
#include "engine/render/MeshCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/MeshFile.h"

namespace dl {
namespace {

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sum of signed tetrahedra from the origin: positive when faces point outward.
float signedVolume(const MeshData& m) {
  // Summed in double, since large positive and negative terms cancel and float would lose the
  // small remainder.
  double v = 0.0;
  for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3)
    v += glm::dot(m.vertices[i].position, glm::cross(m.vertices[i + 1].position, m.vertices[i + 2].position));
  return static_cast<float>(v / 6.0);
}

TEST(MeshCatalogTest, EveryRequiredNameIsInTheCatalog) {
  // The set drops repeats, so comparing its size with the list's further down exposes a name
  // listed twice.
  const std::set<std::string> names(catalogMeshNames().begin(), catalogMeshNames().end());
  for (const char* required :
       {"box",       "ramp",  "cylinder",        "house",     "wall",    "crate", "barrel", "tree",
        "pistol",    "rifle", "rocket_launcher", "knife",     "grenade", "head",  "torso",  "upper_arm",
        "lower_arm", "hand",  "upper_leg",       "lower_leg", "foot"})
    EXPECT_TRUE(names.count(required)) << required;
  EXPECT_EQ(names.size(), catalogMeshNames().size()) << "a name is listed twice";
  EXPECT_FALSE(buildCatalogMesh("no_such_mesh").has_value());
}

TEST(MeshCatalogTest, BuildingIsDeterministic) {
  for (const std::string& name : catalogMeshNames()) {
    SCOPED_TRACE(name);
    // Two separate builds are compared as encoded bytes, so any difference in an encoded field
    // shows, even one too small for a tolerance to catch.
    const auto a = buildCatalogMesh(name), b = buildCatalogMesh(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(encodeMesh(*a), encodeMesh(*b));
  }
}

// Walks each mesh triangle by triangle, then checks the whole: the signed volume for overall
// facing, and the stored bounds against fresh ones.
TEST(MeshCatalogTest, EveryMeshIsSaneFlatAndFacesOutward) {
  for (const std::string& name : catalogMeshNames()) {
    SCOPED_TRACE(name);
    const auto mesh = buildCatalogMesh(name);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->triangleCount(), 0);
    // Must hold before the loop below, which reads t[1] and t[2] from each step of three and would
    // run past the end on a leftover vertex.
    ASSERT_EQ(mesh->vertices.size() % 3, 0u);
    // Counted instead of expected one by one, so a bad mesh gives one failure per kind and not one
    // per vertex.
    int badNormals = 0, badWinding = 0, badSlot = 0;
    for (std::size_t i = 0; i < mesh->vertices.size(); i += 3) {
      const MeshVertex* t = &mesh->vertices[i];
      // The cross product of two edges points to the side from which the triangle winds
      // counter-clockwise.
      const Vec3 face = glm::cross(t[1].position - t[0].position, t[2].position - t[0].position);
      for (int k = 0; k < 3; ++k) {
        // Comes first because NaN makes the comparisons below false, and a broken vertex would
        // then count as good.
        ASSERT_TRUE(finite(t[k].position) && finite(t[k].normal));
        if (std::abs(glm::length(t[k].normal) - 1.0f) > 1e-4f) ++badNormals;
        // Flat shading: each vertex carries its face's normal, and the winding agrees with it.
        if (glm::dot(glm::normalize(face), t[k].normal) < 0.999f) ++badWinding;
        // The fourth colour byte indexes the palette, so it has to stay below its size.
        if (t[k].color[3] >= kPaletteSize) ++badSlot;
      }
    }
    EXPECT_EQ(badNormals, 0);
    EXPECT_EQ(badWinding, 0);
    EXPECT_EQ(badSlot, 0);
    EXPECT_GT(signedVolume(*mesh), 0.0f) << "faces point inward";

    // Recomputed on a copy from the same vertices, so exact equality is fair; a builder that moved
    // vertices after taking the bounds fails here.
    MeshData recomputed = *mesh;
    recomputed.computeBounds();
    EXPECT_EQ(recomputed.boundsMin, mesh->boundsMin);
    EXPECT_EQ(recomputed.boundsMax, mesh->boundsMax);
  }
}

// Where a mesh sits around its own origin, as the switch below tests it: the middle of the bounds,
// the base with the middle above it, a grip point, the top end, or the bottom end. Hanging and
// Rising allow 2 cm of overlap at the joint and leave the sideways position unchecked.
enum class Origin { Centred, Standing, InHand, Hanging, Rising };

// The two limits bracket all three sides: the smallest may not go below minExtent and the largest
// may not exceed maxExtent. A wall, for example, has every side between 0.3 and 4.2 m.
struct SizeCase {
  const char* name;
  Origin origin;
  float minExtent;  // smallest and largest of the three bounding-box sides, metres
  float maxExtent;
};

TEST(MeshCatalogTest, SizesAndOriginsFollowTheirKind) {
  const SizeCase cases[] = {
      {"box", Origin::Centred, 1.0f, 1.0f},
      {"ramp", Origin::Centred, 1.0f, 1.0f},
      {"cylinder", Origin::Centred, 0.95f, 1.0f},
      {"house", Origin::Standing, 4.0f, 8.0f},
      {"wall", Origin::Standing, 0.3f, 4.2f},
      {"crate", Origin::Standing, 1.0f, 1.0f},
      {"barrel", Origin::Standing, 0.7f, 1.15f},
      {"tree", Origin::Standing, 2.0f, 6.0f},
      {"pistol", Origin::InHand, 0.02f, 0.3f},
      {"rifle", Origin::InHand, 0.04f, 1.2f},
      {"rocket_launcher", Origin::InHand, 0.1f, 1.4f},
      {"knife", Origin::InHand, 0.004f, 0.35f},
      {"grenade", Origin::Centred, 0.075f, 0.14f},
      {"head", Origin::Rising, 0.2f, 0.4f},
      {"torso", Origin::Rising, 0.25f, 0.65f},
      {"upper_arm", Origin::Hanging, 0.09f, 0.35f},
      {"lower_arm", Origin::Hanging, 0.07f, 0.32f},
      {"hand", Origin::Hanging, 0.04f, 0.12f},
      {"upper_leg", Origin::Hanging, 0.12f, 0.45f},
      {"lower_leg", Origin::Hanging, 0.1f, 0.45f},
      {"foot", Origin::Hanging, 0.07f, 0.3f},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = buildCatalogMesh(c.name);
    ASSERT_TRUE(m);
    const Vec3 size = m->boundsMax - m->boundsMin;
    const float lo = std::min({size.x, size.y, size.z}), hi = std::max({size.x, size.y, size.z});
    // A tenth of a percent of slack for rounding, so the 1 m crate may measure 0.999 to 1.001.
    EXPECT_GE(lo, c.minExtent * 0.999f);
    EXPECT_LE(hi, c.maxExtent * 1.001f);
    const Vec3 centre = m->boundsCenter();
    switch (c.origin) {
      case Origin::Centred:
        EXPECT_LT(glm::length(centre), 0.02f);
        break;
      case Origin::Standing:
        EXPECT_NEAR(m->boundsMin.y, 0.0f, 1e-4f);
        // The allowance grows with the mesh: 5 cm for a 1 m crate, up to 40 cm for an 8 m house
        // with uneven trim.
        EXPECT_LT(std::abs(centre.x) + std::abs(centre.z), 0.05f * hi);
        break;
      // hi is a copy of one of the three sides, so comparing it exactly with size.z is sound.
      case Origin::InHand:
        // Longest along +Z with the hand near the back half: the muzzle points forward.
        EXPECT_EQ(hi, size.z);
        // boundsMin.z is negative behind the hand, so its negation is the reach backwards: 0.2 m
        // ahead with 0.1 m behind passes.
        EXPECT_GT(m->boundsMax.z, -m->boundsMin.z);
        EXPECT_LT(m->boundsMin.y, 0.0f);
        break;
      case Origin::Hanging:
        EXPECT_NEAR(m->boundsMax.y, 0.0f, 0.02f);
        break;
      case Origin::Rising:
        EXPECT_NEAR(m->boundsMin.y, 0.0f, 0.02f);
        break;
    }
  }
}

TEST(MeshCatalogTest, PropsPaintWithPaletteSlotsSoMapsCanRecolourThem) {
  for (const char* name : {"house", "wall", "crate", "barrel", "tree", "rifle", "torso"}) {
    SCOPED_TRACE(name);
    const auto m = buildCatalogMesh(name);
    ASSERT_TRUE(m);
    // Collects the distinct slot bytes. Slot 0 marks a fixed colour, which a map's palette cannot
    // change.
    std::set<int> slots;
    for (const MeshVertex& v : m->vertices) slots.insert(v.color[3]);
    EXPECT_FALSE(slots.count(0)) << "a face with a fixed colour";
    EXPECT_GE(slots.size(), 2u) << "one flat colour reads as grey";
  }
}

TEST(MeshCatalogTest, ShapeParametersChangeTheMesh) {
  HouseShape wide;
  wide.width = 10.0f;
  const MeshData a = buildHouse(HouseShape{}), b = buildHouse(wide);
  // Only the difference in width is checked, so any fixed extra beyond the walls cancels out.
  // Width 10 must add exactly 4 m to the default house.
  EXPECT_NEAR(b.boundsMax.x - b.boundsMin.x - (a.boundsMax.x - a.boundsMin.x), 4.0f, 1e-3f);
  TreeShape tall;
  tall.height = 8.0f;
  // The height is that of the topmost vertex, not of the trunk alone.
  EXPECT_NEAR(buildTree(tall).boundsMax.y, 8.0f, 1e-4f);
}

}  // namespace
}  // namespace dl
