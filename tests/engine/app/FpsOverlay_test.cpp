// The frame-rate read-out in a world with the real UI and input: F3 and the cvar show and hide
// it, its numbers follow the frame lengths of the (virtual) clock, and a shown read-out draws
// frame after frame without allocating.
#include "engine/app/FpsOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CountingNew.h"

namespace dl {
namespace {

class FpsOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.provide<Screen>(&screen);
    world.provide<PlatformEventQueue>(&queue);
    overlay.registerCommands(console);
    frame(0.0);
  }
  void frame(double seconds) {
    world.tick(seconds);
    queue.clear();
  }
  void frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) frame(seconds);
  }
  void pressKey(const char* key) {
    queue.push(KeyInput{key, true});
    frame(1.0 / 60.0);
    queue.push(KeyInput{key, false});
    frame(1.0 / 60.0);
  }
  std::string run(const std::string& line) {
    const CommandResult r = console.execute(line);
    return r.ok ? r.output : "error: " + r.error;
  }
  bool canvasShown() {
    const SceneObject* root = world.findByPath(FpsOverlay::kRootName, true);
    return root && root->activeSelf();
  }

  Screen screen;
  PlatformEventQueue queue;
  World world;
  UiSystem ui{world};
  Input input{world};
  Renderer renderer{world};  // the null back-end: draws nothing, builds every list
  Console console;
  FpsOverlay overlay{world};
};

TEST_F(FpsOverlayTest, TheKeyAndTheCvarShowAndHideTheSameSwitch) {
  EXPECT_FALSE(overlay.shown()) << "hidden until asked for";
  EXPECT_FALSE(canvasShown());
  EXPECT_EQ(run("show_fps"), "show_fps = 0\n");

  pressKey("f3");
  EXPECT_TRUE(overlay.shown());
  EXPECT_TRUE(canvasShown());
  EXPECT_EQ(run("show_fps"), "show_fps = 1\n") << "the cvar reads what the key chose";

  EXPECT_EQ(run("show_fps 0"), "");
  EXPECT_FALSE(overlay.shown());
  EXPECT_FALSE(canvasShown());
  pressKey("f3");
  EXPECT_TRUE(canvasShown());
  pressKey("f3");
  EXPECT_FALSE(canvasShown());

  EXPECT_EQ(run("show_fps on"), "");
  EXPECT_TRUE(canvasShown());
  EXPECT_NE(run("show_fps maybe").find("error"), std::string::npos);
  EXPECT_TRUE(canvasShown()) << "a refused value changes nothing";
}

TEST_F(FpsOverlayTest, TheNumbersFollowTheClock) {
  struct Case {
    double frameSeconds;
    const char* firstLine;
    const char* msPart;
  };
  for (const Case c : {Case{1.0 / 60.0, "60 fps", "16.7 ms"}, Case{1.0 / 30.0, "30 fps", "33.3 ms"},
                       Case{0.1, "10 fps", "100.0 ms"}}) {
    SCOPED_TRACE(c.firstLine);
    overlay.setShown(false);
    overlay.setShown(true);
    EXPECT_EQ(overlay.text(), "-- fps") << "no number before the first half second";
    frames(static_cast<int>(1.0 / c.frameSeconds) + 1, c.frameSeconds);
    const std::string t = overlay.text();
    EXPECT_EQ(t.substr(0, t.find("  ")), c.firstLine) << t;
    EXPECT_NE(t.find(c.msPart), std::string::npos) << t;
  }
  // One long frame among short ones shows as the longest, not in the frame rate's first digits.
  overlay.setShown(false);
  overlay.setShown(true);
  frames(20, 1.0 / 60.0);
  frame(0.2);
  frames(10, 1.0 / 60.0);
  EXPECT_NE(overlay.text().find("max 200.0"), std::string::npos) << overlay.text();
  // A paused game still counts real frames.
  world.setTimeScale(0.0);
  overlay.setShown(false);
  overlay.setShown(true);
  frames(40, 1.0 / 60.0);
  EXPECT_EQ(overlay.text().substr(0, 6), "60 fps") << overlay.text();
}

TEST_F(FpsOverlayTest, SitsInTheBottomLeftCornerOnEveryScreen) {
  overlay.setShown(true);
  for (const Vec2 size : {Vec2(1280, 720), Vec2(2400, 1080), Vec2(1024, 768)}) {
    screen.width = static_cast<int>(size.x);
    screen.height = static_cast<int>(size.y);
    frame(1.0 / 60.0);
    ui.layout();
    const Rect r = world.findByPath("FpsOverlay/Panel")->getComponent<RectTransform>()->rect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LT(r.right(), size.x * 0.35f) << "clear of the middle and the buttons on the right";
    EXPECT_LT(r.top(), size.y * 0.1f) << "under the movement stick";
  }
}

TEST_F(FpsOverlayTest, AShownReadOutAllocatesNothingPerFrame) {
  overlay.setShown(true);
  // Warm up: the glyphs of every digit are in the atlas and the text's storage has grown once.
  for (double s : {1.0 / 60.0, 1.0 / 7.0, 1.0 / 144.0, 1.0 / 60.0}) frames(80, s);
  test::allocationCount = 0;
  test::countingAllocations = true;
  frames(60, 1.0 / 60.0);
  frames(60, 1.0 / 50.0);
  test::countingAllocations = false;
  EXPECT_EQ(test::allocationCount.load(), 0);
  EXPECT_NE(overlay.text().find("50 fps"), std::string::npos) << "it refreshed while counted";
}

}  // namespace
}  // namespace dl
