// Files named by a path inside a folder: only regular files of bounded size that really sit
// inside the folder are read; devices, FIFOs, folders and escapes are refused at once.
#include "engine/core/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

TEST(DataFile, ReadsAPlainFileInsideItsFolder) {
  test::TempDir dir;
  // The folder passed to the reader is templates itself, so the relative path may still go down
  // through subfolders such as A.
  dir.write("templates/A/B.json", "{}");
  const DataFileRead r = readDataFile(dir.path().string() + "/templates", "A/B.json");
  ASSERT_TRUE(r.text) << r.error;
  EXPECT_EQ(*r.text, "{}");
}

// Each case must fail for its own reason, so the part of the message that is checked differs with
// the kind of refusal. A case that failed for another reason would show up here.
TEST(DataFile, RefusesWhatIsNotARegularFileInsideTheFolder) {
  test::TempDir dir;
  dir.write("in/ok.json", "{}");
  dir.write("outside.json", "{}");
  const std::string in = dir.path().string() + "/in";
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // a reader that opened it plainly would hang the test.
  ASSERT_EQ(::mkfifo((in + "/pipe.json").c_str(), 0600), 0);
  fs::create_directories(in + "/folder.json");
  fs::create_symlink("/dev/zero", in + "/zero.json");
  // The link itself sits inside the folder, but its target does not. The file it leads to is
  // readable, so only resolving the link reveals the escape.
  fs::create_symlink(dir.path() / "outside.json", in + "/escape.json");
  dir.write("in/big.json", std::string(2000, ' '));
  struct Case {
    const char* relative;
    const char* expectedPart;
  };
  // "./ok.json" names a file that exists inside the folder, so it is the form of the path that is
  // refused.
  const Case cases[] = {
      {"pipe.json", "found a device, pipe or socket"},
      {"zero.json", "expected a path inside"},  // a link to a device outside
      {"folder.json", "found a folder"},
      {"../outside.json", "expected a path inside"},
      {"./ok.json", "expected a path inside"},
      {"/etc/hostname", "expected a path inside"},
      {"", "expected a path inside"},
      {"escape.json", "expected a path inside"},
      {"big.json", "at most 1000 bytes, found 2000"},
      {"none.json", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    const DataFileRead r = readDataFile(in, c.relative, 1000);
    EXPECT_FALSE(r.text);
    EXPECT_NE(r.error.find(c.expectedPart), std::string::npos) << r.error;
    // The missing flag is set for the absent file alone, so a caller can tell a file that is not
    // there from one that was refused.
    EXPECT_EQ(r.missing, std::string(c.relative) == "none.json");
  }
}

TEST(DataFile, ADeviceNamedWholeIsRefusedWithoutReading) {
  // This device never reaches an end of file, so its type has to be found out before any attempt
  // to read it whole.
  const DataFileRead r = readRegularFile("/dev/zero");
  EXPECT_FALSE(r.text);
  EXPECT_EQ(r.error, "expected a regular file, found a device, pipe or socket");
}

TEST(DataFile, ALinkInsideTheFolderIsFollowed) {
  test::TempDir dir;
  dir.write("in/real.json", "[1]");
  // The link's target is absolute yet lies in the same folder, so it is the resolved place that
  // counts, not the fact that a link is used.
  fs::create_symlink(dir.path() / "in/real.json", dir.path() / "in/alias.json");
  const DataFileRead r = readDataFile(dir.path().string() + "/in", "alias.json");
  ASSERT_TRUE(r.text) << r.error;
  EXPECT_EQ(*r.text, "[1]");
}

TEST(DataFile, AFileExactlyAtTheBoundIsRead) {
  test::TempDir dir;
  dir.write("f", std::string(1000, 'x'));
  // The bound is inclusive: 1000 bytes pass a limit of 1000 and fail a limit of 999.
  EXPECT_TRUE(readRegularFile(dir.file("f"), 1000).text);
  EXPECT_FALSE(readRegularFile(dir.file("f"), 999).text);
}

}  // namespace
}  // namespace dl
