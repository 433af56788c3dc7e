// Where the program looks for its content: the options first, then the tree beside it.
#include "engine/app/ContentDirs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// An installed tree (prefix/bin beside prefix/share/dustline) and a build tree's nested program.
struct Trees {
  dl::test::TempDir tmp;
  fs::path prefix = tmp.path() / "prefix";
  Trees() {
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/dustline/assets");
    fs::create_directories(prefix / "share/dustline/generated/resources");
    fs::create_directories(prefix / "tests/screenshot");
    fs::create_directories(prefix / "a/b/c/d");
  }
  std::string share(const char* sub) const { return (prefix / "share/dustline" / sub).string(); }
};

TEST(ContentDirs, TheTreeBesideTheProgramIsUsedWhenNothingOverridesIt) {
  Trees t;
  const ContentDirs installed = findContentDirs("", nullptr, (t.prefix / "bin").string());
  EXPECT_EQ(installed.assets, t.share("assets"));
  EXPECT_EQ(installed.generated, t.share("generated"));
  // A build tree's test programs sit two folders down.
  const ContentDirs nested = findContentDirs("", "", (t.prefix / "tests/screenshot").string());
  EXPECT_EQ(nested.assets, t.share("assets"));
  EXPECT_EQ(nested.generated, t.share("generated"));
}

TEST(ContentDirs, TheOptionWinsOverTheEnvironmentWhichWinsOverTheTree) {
  Trees t;
  const std::string bin = (t.prefix / "bin").string();
  EXPECT_EQ(findContentDirs("/opt/mine", "/opt/env", bin).assets, "/opt/mine");
  EXPECT_EQ(findContentDirs("", "/opt/env", bin).assets, "/opt/env");
  // The generated content still comes from beside the program.
  EXPECT_EQ(findContentDirs("/opt/mine", "/opt/env", bin).generated, t.share("generated"));
}

TEST(ContentDirs, WithoutATreeNearbyTheWorkingFolderIsTried) {
  Trees t;
  // Four levels down is beyond the search, so the prefix's share folder is not taken.
  const ContentDirs far = findContentDirs("", nullptr, (t.prefix / "a/b/c/d").string());
  EXPECT_EQ(far.assets, "assets");
  EXPECT_TRUE(far.generated.empty());
  const ContentDirs unknown = findContentDirs("", nullptr, "");
  EXPECT_EQ(unknown.assets, "assets");
  EXPECT_TRUE(unknown.generated.empty());
}

TEST(ContentDirs, AShareFolderWithoutAssetsIsNotATree) {
  dl::test::TempDir tmp;
  fs::create_directories(tmp.path() / "bin");
  fs::create_directories(tmp.path() / "share/dustline/generated");
  const ContentDirs dirs = findContentDirs("", nullptr, (tmp.path() / "bin").string());
  EXPECT_EQ(dirs.assets, "assets");
  EXPECT_TRUE(dirs.generated.empty());
}

TEST(ContentDirs, TheRunningProgramsFolderIsKnown) {
  const std::string dir = executableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(fs::path(dir) / "test_engine_app"));
}

}  // namespace
}  // namespace dl
