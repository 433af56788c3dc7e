/*
 * Checks what the log writes to its file and what it keeps in its in-memory tail when lines
 * repeat, grow too long or exceed the budget of a run. A test opens a sink in a temporary folder,
 * logs, and reads the text back after a flush. The sink, tail and budget belong to the log as a
 * whole rather than to a test, so the fixture resets them around each one. Repeats and the budget
 * thin out the file only, while the length limit also shows in the tail.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setConsoleEnabled(false);
    log::clearTail();
    log::setSinkBudget(log::kSinkBudgetBytes);
  }
  void TearDown() override {
    log::addFileSink(dir.file("done.log"));  // let go of the test's files
    // One test shrinks the budget, and the setting would otherwise carry over into whatever runs
    // next in the process.
    log::setSinkBudget(log::kSinkBudgetBytes);
  }
  std::string written() {
    log::flush();
    return test::readFile(file);
  }
  // Must stay declared before file, whose initialiser calls it; members are initialised in order
  // of declaration.
  test::TempDir dir;
  std::string file = dir.file("dustline.log");
};

TEST_F(LogTest, ThePreviousRunsLogIsKeptBesideTheNewOne) {
  log::addFileSink(file);
  log::error("the first run crashed here");
  log::flush();
  log::addFileSink(file);  // the next launch
  log::info("second run");
  EXPECT_EQ(count(written(), "second run"), 1u);
  EXPECT_EQ(count(written(), "crashed"), 0u);
  EXPECT_EQ(count(test::readFile(file + ".1"), "the first run crashed here"), 1u);

  // The third opening moves the second run's file to ".1", over the first run's, so no ".2" ever
  // appears.
  log::addFileSink(file);  // only one run back is kept
  EXPECT_EQ(count(test::readFile(file + ".1"), "second run"), 1u);
  EXPECT_FALSE(fs::exists(file + ".2"));
}

TEST_F(LogTest, ALineRepeatedBackToBackIsWrittenOnceWithACount) {
  log::addFileSink(file);
  // One line is written and the other 99999 are only counted. The count comes out when a different
  // line arrives.
  for (int i = 0; i < 100000; ++i) log::error("channel reply: bad character");
  log::info("native ad requested");
  log::info("native ad requested");
  log::info("next");
  const std::string text = written();
  EXPECT_EQ(count(text, "channel reply: bad character"), 1u);
  EXPECT_EQ(count(text, "(the line above came 99999 more times)"), 1u);
  EXPECT_EQ(count(text, "native ad requested"), 1u);
  EXPECT_EQ(count(text, "(the line above came 1 more times)"), 1u);
  EXPECT_LT(text.size(), 1000u);
  // The tail that the console and tests read still has every line.
  EXPECT_TRUE(log::contains("channel reply: bad character"));
  // The last three lines are the two requests and "next", so finding a request at the front of
  // both three and two lines shows that the tail kept the repeat.
  EXPECT_EQ(log::tail(3).front(), "native ad requested");
  EXPECT_EQ(log::tail(2).front(), "native ad requested");
}

// A line is cut after its first kMaxLineBytes at a whole character, and says how long it was.
TEST_F(LogTest, AnOverlongLineKeepsItsStartOnly) {
  const std::size_t max = log::kMaxLineBytes;
  const std::string han = "名";  // three bytes
  // Grows past the bound in steps of three bytes. The kept part is the bound rounded down to a
  // multiple of three: a bound of 100 would keep 99 bytes.
  std::string chinese;
  while (chinese.size() < max + 10) chinese += han;
  const struct {
    const char* name;
    std::string line;
    std::string kept;  // empty: the line is written whole
  } cases[] = {
      {"exactly the bound is whole", std::string(max, 'a'), ""},
      {"one byte over is cut", std::string(max + 1, 'a'),
       std::string(max, 'a') + "... (" + std::to_string(max + 1) + " bytes in all)"},
      {"a megabyte", std::string(1 << 20, 'b'), std::string(max, 'b') + "... (1048576 bytes in all)"},
      {"never inside a character", chinese,
       chinese.substr(0, max / 3 * 3) + "... (" + std::to_string(chinese.size()) + " bytes in all)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log::clearTail();
    // The text goes in as an argument, so it is never read as a format string.
    log::warn("{}", c.line);
    EXPECT_EQ(log::tail(1).front(), c.kept.empty() ? c.line : c.kept);
  }
}

TEST_F(LogTest, ALineThatKeepsComingBackBetweenOthersIsCapped) {
  log::addFileSink(file);
  // The two lines alternate, so folding of back-to-back repeats never applies and the cap on a
  // returning line has to act.
  for (int tap = 1; tap <= 5000; ++tap) {
    log::info("native ad requested");
    log::info("attack tap {}", tap);
  }
  const std::string text = written();
  // The bracket ends the line's prefix, so this counts plain writings only. The notice at 1000 has
  // other text before the message and brings the total below to 101; 5000 stops short of the next
  // tenfold count.
  EXPECT_EQ(count(text, "] native ad requested"), 100u);
  EXPECT_EQ(count(text, "(written 1000 times so far; shown only at tenfold counts) native ad requested"), 1u);
  EXPECT_EQ(count(text, "native ad requested"), 101u);
  EXPECT_EQ(count(text, "attack tap 5000"), 1u) << "distinct lines are all written";
}

TEST_F(LogTest, TheSameTextAtAnotherLevelIsAnotherLine) {
  log::addFileSink(file);
  log::info("x");
  log::error("x");
  EXPECT_EQ(count(written(), "] x"), 2u);
}

TEST_F(LogTest, ARunWritesNoMoreThanItsBudget) {
  constexpr std::size_t kBudget = 64 * 1024;
  log::setSinkBudget(kBudget);
  log::addFileSink(file);
  for (int i = 0; i < 100000; ++i) log::error("bad byte at offset {}", i);
  const std::string text = written();
  // The extra 200 bytes leave room for the closing notice. The lower limit makes sure that the log
  // did not stop far too early.
  EXPECT_LE(text.size(), kBudget + 200);
  EXPECT_GT(text.size(), kBudget / 2);
  EXPECT_EQ(count(text, "further lines are not written"), 1u);
  EXPECT_TRUE(log::contains("bad byte at offset 99999")) << "the tail keeps going";
}

}  // namespace
}  // namespace dl
