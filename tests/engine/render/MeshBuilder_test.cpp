// The solids meshes are made of: outward faces however they are placed, and the right shape.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Adds up the signed tetrahedron each triangle spans with the origin, reading the vertices three
// at a time with no index list. For a closed solid the total is its volume, positive when faces
// wind outward and negative when they turn in, so one number checks both shape and winding.
float signedVolume(const MeshData& m) {
  double v = 0.0;
  for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3)
    v += glm::dot(m.vertices[i].position, glm::cross(m.vertices[i + 1].position, m.vertices[i + 2].position));
  return static_cast<float>(v / 6.0);
}

struct SolidCase {
  const char* what;
  void (*build)(MeshBuilder&);
  int triangles;
  float volume;
};

TEST(MeshBuilderTest, SolidsHaveTheirVolumeAndTriangleCount) {
  // Radius sqrt(2) with four sides gives a square of side 2, area 4: times height 3 that is 12 for
  // the column and a third of it, 4, for the pyramid.
  const SolidCase cases[] = {
      {"box", [](MeshBuilder& b) { b.box(Vec3(1, 2, 3), Vec3(2, 3, 4), Paint::rgb(1, 1, 1)); }, 12, 24.0f},
      {"wedge is half its box", [](MeshBuilder& b) { b.wedge(Vec3(0), Vec3(2, 2, 2), Paint::rgb(1, 1, 1)); },
       8, 4.0f},
      {"prism is half its box", [](MeshBuilder& b) { b.prism(Vec3(0), Vec3(4, 1, 2), Paint::rgb(1, 1, 1)); },
       8, 4.0f},
      {"4-sided cylinder is a square column",
       [](MeshBuilder& b) { b.cylinder(Vec3(0), std::sqrt(2.0f), 3.0f, 4, Paint::rgb(1, 1, 1)); }, 12, 12.0f},
      {"4-sided cone is a pyramid",
       [](MeshBuilder& b) { b.cone(Vec3(0), std::sqrt(2.0f), 3.0f, 4, Paint::rgb(1, 1, 1)); }, 6, 4.0f},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.what);
    MeshBuilder b;
    c.build(b);
    const MeshData m = b.build();
    EXPECT_EQ(m.triangleCount(), c.triangles);
    EXPECT_NEAR(signedVolume(m), c.volume, 1e-3f);
  }
}

TEST(MeshBuilderTest, PlacementMovesRotatesAndMirrorsWithoutTurningFacesInside) {
  // One unmirrored scale and two with a single negative axis, which flips the winding unless the
  // builder turns it back.
  for (const Vec3 scale : {Vec3(1), Vec3(-1, 1, 1), Vec3(2, -0.5f, 3)}) {
    MeshBuilder b;
    b.push(Vec3(5, 0, 0), Vec3(0, 45, 0), scale);
    b.box(Vec3(0), Vec3(1), Paint::rgb(1, 1, 1));
    b.pop();
    const MeshData m = b.build();
    // The size of the determinant: 2 * -0.5 * 3 is -3, yet the volume must come out as +3.
    const float expected = std::abs(scale.x * scale.y * scale.z);
    // Volume about the box's own centre, so the offset does not matter.
    MeshData centred = m;
    for (MeshVertex& v : centred.vertices) v.position -= Vec3(5, 0, 0);
    EXPECT_NEAR(signedVolume(centred), expected, 1e-3f);
    EXPECT_NEAR(m.boundsCenter().x, 5.0f, 1e-4f);
  }
}

TEST(MeshBuilderTest, PaintKeepsSlotAndShade) {
  // 0.5 * 255 is 127.5, stored as 128. The fourth byte is the palette slot, and rgb() leaves it 0
  // for a fixed colour.
  EXPECT_EQ(Paint::slot(PaletteSlot::Roof, 0.5f).rgba, (std::array<std::uint8_t, 4>{128, 128, 128, 3}));
  EXPECT_EQ(Paint::slot(PaletteSlot::Wall, 2.0f).rgba[0], 255) << "shade clamps";
  EXPECT_EQ(Paint::rgb(1.0f, 0.0f, 0.5f).rgba, (std::array<std::uint8_t, 4>{255, 0, 128, 0}));
}

}  // namespace
}  // namespace dl
