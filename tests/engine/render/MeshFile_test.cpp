// The .mesh file format and the library that finds meshes by name.
#include "engine/render/MeshFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshCatalog.h"
#include "engine/render/MeshLibrary.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// One shape is painted by palette slot and the other by plain colour, so both kinds of paint pass
// through the file format. The library tests need a mesh that differs from the catalog's crate, or
// they could not tell which source won.
MeshData smallMesh() {
  MeshBuilder b;
  b.box(Vec3(0.0f, 0.5f, 0.0f), Vec3(2.0f, 1.0f, 2.0f), Paint::slot(PaletteSlot::Roof, 0.5f));
  b.wedge(Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f), Paint::rgb(0.2f, 0.4f, 0.6f));
  return b.build();
}

TEST(MeshFileTest, EncodeDecodeRoundTrip) {
  const MeshData m = smallMesh();
  const auto bytes = encodeMesh(m);
  // A header of 36 bytes, then 28 for each vertex: 36 vertices would take 36 + 36 * 28 = 1044
  // bytes.
  EXPECT_EQ(bytes.size(), 36u + m.vertices.size() * 28u);
  std::string why;
  const auto back = decodeMesh(bytes, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->vertices, m.vertices);
  EXPECT_EQ(back->boundsMin, m.boundsMin);
  EXPECT_EQ(back->boundsMax, m.boundsMax);
}

TEST(MeshFileTest, DamagedFilesAreRefusedWithAReason) {
  const auto good = encodeMesh(smallMesh());
  // Works on a copy, so `good` stays whole for the next case. The low byte goes first: 0x12345678
  // is stored as 78 56 34 12.
  auto patchU32 = [](std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  auto nanFirstVertex = [&] {
    auto b = good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offset 36 is the first byte after the header, so the header and the length still agree and
    // only the vertex value is bad.
    std::memcpy(&b[36], &nan, 4);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Each case has its own route to a refusal. A count of 7 is no multiple of 3, while 3000 and
  // 0xfffffff0 both are, so those two must be caught by their size instead.
  const Case cases[] = {
      {"empty", {}, "shorter than the header"},
      {"bad magic", patchU32(good, 0, 0x12345678u), "bad magic"},
      {"future version", patchU32(good, 4, 2), "unsupported version"},
      {"count not whole triangles", patchU32(good, 8, 7), "whole number of triangles"},
      {"count larger than the data", patchU32(good, 8, 3000), "does not match"},
      {"absurd count", patchU32(good, 8, 0xfffffff0u), "implausibly large"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "does not match"},
      {"not a number", nanFirstVertex(), "finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(decodeMesh(c.bytes, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

class MeshLibraryTest : public ::testing::Test {
 protected:
  MeshLibraryTest() : resources(world, dir.path().string()) {
    resources.addResourceFolder(generated.path().string());
  }
  // Members are built in this order and destroyed in reverse: `resources` takes the world and a
  // folder path in its constructor, so it comes last and goes first.
  World world;
  test::TempDir dir;
  test::TempDir generated;
  Resources resources;
};

TEST_F(MeshLibraryTest, AFileInTheResourcesWinsOverTheCatalog) {
  std::filesystem::create_directories(generated.path() / "Meshes");
  const MeshData custom = smallMesh();
  ASSERT_TRUE(writeMeshFile(generated.file("Meshes/crate.mesh"), custom));
  MeshLibrary lib(&resources);
  const MeshId id = lib.find("crate");
  ASSERT_TRUE(lib.valid(id));
  EXPECT_EQ(lib.mesh(id).vertices, custom.vertices);
  EXPECT_EQ(lib.find("crate"), id) << "looked up once, then by id";
  EXPECT_EQ(lib.mesh(lib.find("barrel")).vertices, buildCatalogMesh("barrel")->vertices);
}

TEST_F(MeshLibraryTest, ABrokenFileIsLoggedAndTheCatalogStandsIn) {
  // Ten bytes, fewer than the 36 of the header, which gives the reason expected in the log.
  generated.write("Meshes/tree.mesh", "not a mesh");
  MeshLibrary lib(&resources);
  log::clearTail();
  const MeshId id = lib.find("tree");
  ASSERT_TRUE(lib.valid(id));
  EXPECT_EQ(lib.mesh(id).vertices, buildCatalogMesh("tree")->vertices);
  EXPECT_TRUE(log::contains(generated.file("Meshes/tree.mesh") + ": shorter than the header"));
}

TEST_F(MeshLibraryTest, UnknownNamesAreReportedOnce) {
  MeshLibrary lib;
  log::clearTail();
  EXPECT_EQ(lib.find("spaceship"), kNoMesh);
  EXPECT_EQ(lib.find("spaceship"), kNoMesh);
  int lines = 0;
  // The comparison adds 1 for each log line that names the mesh.
  for (const std::string& l : log::tail(100)) lines += l.find("spaceship") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Adding it later makes it known.
  const MeshId id = lib.add("spaceship", smallMesh());
  // The earlier miss must not stick: adding the mesh has to replace the remembered "not found".
  EXPECT_EQ(lib.find("spaceship"), id);
}

TEST_F(MeshLibraryTest, ReplacingAMeshKeepsItsIdAndBumpsTheVersion) {
  MeshLibrary lib;
  const MeshId id = lib.find("box");
  const unsigned v = lib.version();
  // Code that holds the id gets the new mesh without another lookup; the higher version is the
  // sign that something changed.
  EXPECT_EQ(lib.add("box", smallMesh()), id);
  EXPECT_GT(lib.version(), v);
  EXPECT_EQ(lib.mesh(id).triangleCount(), smallMesh().triangleCount());
}

}  // namespace
}  // namespace dl
