// What the headless demo says about playing in a window, for the surroundings it can meet.
#include "engine/app/DemoNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Both tests compare plain text, and no window is opened. The first fills a DemoSurroundings by
// hand for each row of a table and searches the string demoNotice returns, so the display of the
// machine running the test plays no part. The second builds throwaway folder trees and asks
// playCommandFor which command fits each. They meet in playCommand, a fixed text in the first test
// and the result under test in the second.
TEST(DemoNotice, SaysWhyItRanHeadlessAndTheOneCommandToPlayInAWindow) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* windowError;
    const char* mustSay;
    bool saysNoDisplay;
  };
  const Case cases[] = {
      {nullptr, nullptr, "", "no display found", true},
      {"", "", "", "no display found", true},  // set but empty is no display either
      {nullptr, nullptr, "SDL: no video device", "no display found", true},
      {":0", nullptr, "no GL 3.3 core context", "the window did not open (no GL 3.3 core context)", false},
      {nullptr, "wayland-0", "", "to play in a window: scripts/play", false},
      {":1", nullptr, "", "to play in a window: scripts/play", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "(unset)") + " / " +
                 (c.wayland ? c.wayland : "(unset)"));
    DemoSurroundings s;
    s.display = c.display;
    s.waylandDisplay = c.wayland;
    s.windowError = c.windowError;
    s.playCommand = "scripts/play";
    const std::string notice = demoNotice(s);
    EXPECT_NE(notice.find(c.mustSay), std::string::npos) << notice;
    // Checked both ways: the third row has a window error and no display and must still report the
    // missing display, while the ":0" row must report the error without that phrase.
    EXPECT_EQ(notice.find("no display found") != std::string::npos, c.saysNoDisplay) << notice;
    EXPECT_NE(notice.find("scripts/play\n"), std::string::npos) << "ends with the command: " << notice;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(notice.rfind("demo: ", 0), 0u) << "every line is the demo's";
  }
}

TEST(DemoNotice, ThePlayCommandIsTheScriptInASourceTreeAndTheProgramElsewhere) {
  test::TempDir dir;
  const std::filesystem::path tree = dir.path() / "src";
  std::filesystem::create_directories(tree / "scripts");
  std::filesystem::create_directories(tree / "build" / "release" / "apps");
  std::ofstream(tree / "scripts" / "play") << "#!/bin/sh\n";
  // The script sits three folders above apps, through release and build, so the lookup has to
  // climb to find it.
  const std::string inTree = playCommandFor((tree / "build" / "release" / "apps").string());
  EXPECT_EQ(std::filesystem::path(inTree).filename(), "play") << inTree;
  EXPECT_NE(inTree.find("scripts"), std::string::npos) << inTree;

  const std::filesystem::path installed = dir.path() / "opt" / "bin";
  std::filesystem::create_directories(installed);
  EXPECT_EQ(playCommandFor(installed.string()), (installed / "dustline").string());
}

}  // namespace
}  // namespace dl
