// The navmesh disk cache: reuse on a matching key, rebuild on any change or damage.
#include "engine/nav/NavCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestLevels.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Bakes small test levels through a disk cache and checks when the stored file is reused and when
// it is rebuilt. The fixture's bake helper hashes the geometry, asks for a cached build under one
// fixed name and keeps the resulting mesh, so successive bakes in a test compete for the same
// file. Tests change the level, the settings or the raw file between bakes and read the outcome
// from the report and the log. The remaining tests exercise mesh serialisation, file naming and
// key hashing directly.
class NavCacheTest : public ::testing::Test {
 protected:
  // Replaces the fixture's mesh on each call, so anything needed from the previous one must be
  // copied out first.
  NavBuildReport bake(const test::Level& level, const NavSettings& settings = {}) {
    NavBuildReport report;
    mesh = NavMeshBuilder(settings).buildCached(
        level.verts(), level.tris(), hashGeometry(level.verts(), level.tris()), cache, "arena", &report);
    return report;
  }
  std::vector<char> fileBytes() {
    std::ifstream in(cache.fileFor("arena"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Truncation matters: without it, a shorter damaged version would keep the tail of the old file.
  void writeFile(const std::vector<char>& bytes) {
    std::ofstream out(cache.fileFor("arena"), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Declared before the cache because the cache's path is built from it; members are initialised
  // in this order.
  test::TempDir dir;
  NavCache cache{(dir.path() / "navcache").string()};
  std::unique_ptr<NavMesh> mesh;
};

TEST_F(NavCacheTest, SecondBakeIsALoadOfTheSameMesh) {
  const test::Level level = test::groundWithWall();
  const NavBuildReport first = bake(level);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_FALSE(first.fromCache);
  EXPECT_EQ(first.cacheFile, cache.fileFor("arena"));
  EXPECT_TRUE(std::filesystem::exists(first.cacheFile)) << "the folder is made on first save";
  // Taken now because the second bake replaces the mesh.
  const std::vector<Vec3> bakedPath = mesh->findPath({-6, 0, 0}, {6, 0, 0});

  log::clearTail();
  const NavBuildReport second = bake(level);
  ASSERT_TRUE(second.ok);
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.polygonCount, first.polygonCount);
  EXPECT_FALSE(log::tail(10).empty());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test and
  // the rest of the line may vary.
  EXPECT_EQ(log::tail(1)[0].rfind("navmesh loaded from cache '" + cache.fileFor("arena") + "'", 0), 0u);
  EXPECT_EQ(mesh->findPath({-6, 0, 0}, {6, 0, 0}), bakedPath) << "the loaded mesh answers like the baked one";
}

TEST_F(NavCacheTest, ChangedGeometryOrSettingsRebuild) {
  const test::Level level = test::groundWithWall();
  test::Level moved = level;
  moved.vertices.back().x += 0.5f;
  NavSettings thinner;
  thinner.agentRadius = 0.3f;

  ASSERT_TRUE(bake(level).ok);
  struct Step {
    const char* what;
    // A reference, so the levels must outlive the table; the settings are held by value.
    const test::Level& level;
    NavSettings settings;
    bool fromCache;
  };
  // The order matters: each step is judged against the file the step before it left. The last one
  // misses although its key was stored once, because the moved level has since overwritten that
  // file.
  const Step steps[] = {
      {"geometry changed", moved, {}, false},
      {"same again", moved, {}, true},
      {"settings changed", moved, thinner, false},
      {"back to the first", level, {}, false},
  };
  for (const Step& s : steps) {
    const NavBuildReport r = bake(s.level, s.settings);
    ASSERT_TRUE(r.ok) << s.what;
    EXPECT_EQ(r.fromCache, s.fromCache) << s.what;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.folder()), {}), 1)
      << "one file per name, overwritten; no stale temporaries";
}

TEST_F(NavCacheTest, DamagedFilesAreRebuiltNotTrusted) {
  const test::Level level = test::groundWithWall();
  ASSERT_TRUE(bake(level).ok);
  const std::vector<char> good = fileBytes();
  // Guards the slices below: taking the first 20 bytes of a shorter file would run past its end.
  ASSERT_GT(good.size(), 64u);

  struct Damage {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"empty", {}});
  damages.push_back({"header only", {good.begin(), good.begin() + 20}});
  damages.push_back({"truncated", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}});
  damages.push_back({"one byte short", {good.begin(), good.end() - 1}});
  auto flipped = good;
  // XOR with a non-zero value changes the byte whatever it was, while the file keeps its length.
  flipped[flipped.size() / 2] ^= 0x5a;
  damages.push_back({"a flipped byte", flipped});
  auto magic = good;
  magic[0] = 'X';
  damages.push_back({"wrong magic", magic});
  auto longer = good;
  // The good bytes stay intact in front, so a reader that ignored what follows them would accept
  // this file.
  longer.insert(longer.end(), 16, '\0');
  damages.push_back({"trailing junk", longer});
  damages.push_back({"text", {'h', 'e', 'l', 'l', 'o'}});

  for (const Damage& d : damages) {
    writeFile(d.bytes);
    log::clearTail();
    const NavBuildReport r = bake(level);
    ASSERT_TRUE(r.ok) << d.what;
    EXPECT_FALSE(r.fromCache) << d.what;
    bool logged = false;
    // Searches several lines because the rebuild may log more after the damage message.
    for (const std::string& line : log::tail(20))
      logged |= line.rfind("navmesh cache '" + cache.fileFor("arena") + "' is damaged", 0) == 0;
    EXPECT_TRUE(logged) << d.what;
    // Holds only while baking and saving are deterministic: a timestamp in the file, for example,
    // would break it.
    EXPECT_EQ(fileBytes(), good) << d.what << ": the rebuild rewrote a good file";
    EXPECT_TRUE(bake(level).fromCache) << d.what;
  }
}

TEST_F(NavCacheTest, MeshBytesWithAValidChecksumStillGetChecked) {
  // A cache file is only the first guard: the mesh's own reader refuses broken layouts too.
  const test::Level level = test::groundWithWall();
  // Built without the cache, so the bytes reach the mesh reader with no file check in front of it.
  auto baked = NavMeshBuilder().build(level.verts(), level.tris());
  ASSERT_NE(baked, nullptr);
  const std::vector<std::uint8_t> bytes = baked->toBytes();
  std::string why;
  // The untouched bytes must load first, or the refusals below would prove nothing.
  ASSERT_NE(NavMesh::fromBytes(bytes, {}, &why), nullptr) << why;

  // Every prefix, and a garbage word at every aligned position, is refused or loads: never a crash.
  for (std::size_t n = 0; n < bytes.size(); n += 7)
    EXPECT_EQ(NavMesh::fromBytes({bytes.data(), n}, {}, &why), nullptr) << "prefix of " << n;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    auto broken = bytes;
    // On a little-endian machine these four bytes read as 0x7fffffff: the largest signed 32-bit
    // integer, or a NaN when taken as a float.
    broken[at] = 0xff;
    broken[at + 1] = 0xff;
    broken[at + 2] = 0xff;
    broken[at + 3] = 0x7f;
    // Either result is accepted, but a mesh that does load is also queried, so that the damaged
    // data gets walked.
    if (auto m = NavMesh::fromBytes(broken, {}, &why)) m->findPath({-6, 0, 0}, {6, 0, 0});
  }
}

TEST(NavMeshBytes, SeveralTilesRoundTrip) {
  const test::Level level = test::longCorridor();
  auto baked = NavMeshBuilder().build(level.verts(), level.tris());
  ASSERT_NE(baked, nullptr);
  std::string why;
  auto loaded = NavMesh::fromBytes(baked->toBytes(), {}, &why);
  ASSERT_NE(loaded, nullptr) << why;
  EXPECT_EQ(loaded->polygonCount(), baked->polygonCount());
  // Comparing the bytes written again also catches lost data that the polygon count and one path
  // would not show.
  EXPECT_EQ(loaded->toBytes(), baked->toBytes());
  EXPECT_EQ(loaded->findPath({-55, 0, 0}, {55, 0, 2}), baked->findPath({-55, 0, 0}, {55, 0, 2}));
}

TEST(NavCacheNames, FileNamesStayInsideTheFolder) {
  const NavCache cache("/data/navcache");
  // The space and both slashes become underscores while inner dots stay. A leading dot is replaced
  // too, so '..' turns into '_.' before the extension, and an empty name falls back to 'navmesh'.
  EXPECT_EQ(cache.fileFor("Level 2/../x"), "/data/navcache/Level_2_.._x.navmesh");
  EXPECT_EQ(cache.fileFor(".."), "/data/navcache/_..navmesh");
  EXPECT_EQ(cache.fileFor(""), "/data/navcache/navmesh.navmesh");
}

TEST(NavCacheKeys, KeyCombinesGeometryAndSettings) {
  const NavSettings d;
  NavSettings other;
  other.maxClimb = 0.5f;
  EXPECT_EQ(NavCache::key(1, d), NavCache::key(1, d));
  EXPECT_NE(NavCache::key(1, d), NavCache::key(2, d));
  EXPECT_NE(NavCache::key(1, d), NavCache::key(1, other));

  const test::Level a = test::groundWithWall();
  test::Level b = a;
  // Swapping two corners flips the first triangle and leaves the vertices alone, so only the index
  // order can change the hash.
  std::swap(b.indices[0], b.indices[1]);
  EXPECT_NE(hashGeometry(a.verts(), a.tris()), hashGeometry(b.verts(), b.tris())) << "winding is geometry";
}

}  // namespace
}  // namespace dl
