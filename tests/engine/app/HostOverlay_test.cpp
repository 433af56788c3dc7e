// The desktop host's overlay in a world with the real UI: rewarded videos and toasts, timed on
// the unscaled clock, clicked with real pointers.
#include "engine/app/HostOverlay.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HostReplyLog.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::HostReplyLog;

// Sends real bridge messages through the desktop host into the overlay and reads the game's side
// of the exchange from a HostReplyLog on the "ClientIdeMessage" object. A show message puts up a
// video or toast, frames of unscaled time move it along, and taps on its buttons or direct calls
// to the overlay end a video. The host must be the bridge's transport and the overlay the host's
// front end before anything is sent. A frame has to run between the player's choice and the look
// at the reply log; taps bring their own frames.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.provide<Screen>(&screen);
    world.provide<PlatformEventQueue>(&queue);
    bridge.setTransport(&host);
    host.setFrontEnd(&overlay);
    receiver = &world.createObject("ClientIdeMessage").addComponent<HostReplyLog>();
    // A frame of no length runs the world once without using up any countdown time.
    frame(0.0);
  }
  void frame(double seconds) {
    world.tick(seconds);
    // Emptied after the tick, so a pushed event is there for one frame only.
    queue.clear();
  }
  // Real seconds in frames of a tenth.
  void wait(double seconds) {
    // The added half rounds to the nearest frame: 3.5 seconds gives 35.5, cut to 35 frames.
    // Without it a product just under a whole number would lose a frame.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) frame(0.1);
  }
  Vec2 centre(const SceneObject& o) {
    // Objects may have been made or changed since the last layout, so their rectangles are brought
    // up to date before one is read.
    ui.layout();
    const Rect r = o.getComponent<RectTransform>()->rect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // Press and release go into separate frames at the same point. Both frames have zero length, so
  // a tap never moves a countdown.
  void tapAt(Vec2 at) {
    queue.push(PointerInput{0, PointerPhase::Began, at});
    frame(0.0);
    queue.push(PointerInput{0, PointerPhase::Ended, at});
    frame(0.0);
  }
  // The path starts below the overlay's root. Hidden parts are found too, which the activeSelf
  // checks rely on.
  SceneObject& part(const char* path) {
    Transform* t = overlay.root()->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->object();
  }
  std::string countdown() { return part("Video/Countdown").getComponent<Text>()->text; }
  // A game button under the overlay, where `at` (canvas fractions) says.
  Button& gameButton(Vec2 anchor, int* clicks) {
    SceneObject& canvas = world.createObject("GameCanvas");
    canvas.addComponent<RectTransform>();
    // Far below the overlay's own order, which is above 10000, so the overlay is drawn over this
    // canvas.
    canvas.addComponent<Canvas>().sortOrder = 100;
    SceneObject& b = world.createObject("GameButton", &canvas.transform());
    RectTransform& rt = b.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = Vec2(60.0f, 40.0f);
    b.addComponent<Image>();
    Button& button = b.addComponent<Button>();
    // The listener keeps the caller's pointer, so the counter must live as long as the button can
    // be clicked.
    button.onClick.addListener([clicks] { ++*clicks; });
    return button;
  }

  // Members are built from top to bottom and destroyed in reverse. The world must stay above all
  // that is built on it, and dir and bridge above the host that takes them.
  Screen screen;
  PlatformEventQueue queue;
  test::TempDir dir;
  World world;
  UiSystem ui{world};
  EventSystem events{world, ui};
  HostBridge bridge{world};
  DesktopHost host{bridge, dir.path().string()};
  HostOverlay overlay{world};
  HostReplyLog* receiver = nullptr;
};

TEST_F(OverlayTest, VideoCountsDownOnTheRealClockWhileThePausedGameWaits) {
  world.setTimeScale(0.0);
  bridge.send("TestADShowVideo", "Coins");
  EXPECT_TRUE(overlay.videoShowing());
  EXPECT_EQ(countdown(), "Video 5");
  EXPECT_TRUE(part("Video/Close").activeSelf());
  EXPECT_FALSE(part("Video/Collect").activeSelf());
  wait(1.0);
  EXPECT_EQ(countdown(), "Video 4");
  // Now 4.5 of the 5 seconds are gone. The half second left still reads 1, so the count rounds up.
  wait(3.5);
  EXPECT_EQ(countdown(), "Video 1");
  EXPECT_FALSE(overlay.videoFinished());
  wait(0.5);
  EXPECT_TRUE(overlay.videoFinished());
  EXPECT_EQ(countdown(), "Video complete");
  EXPECT_FALSE(part("Video/Close").activeSelf());
  EXPECT_TRUE(part("Video/Collect").activeSelf());
  wait(30.0);
  EXPECT_TRUE(receiver->lines().empty()) << "the reward waits for the player's collect";
  tapAt(centre(part("Video/Collect")));
  EXPECT_FALSE(overlay.videoShowing());
  EXPECT_EQ(receiver->lines(), std::vector<std::string>{"callMsg Coins"});
}

TEST_F(OverlayTest, ClosingTheVideoBeforeItsEndFailsIt) {
  bridge.send("ADShowVideo", "Brawns");
  wait(2.0);
  overlay.collectVideo();  // not yet earned
  EXPECT_TRUE(overlay.videoShowing());
  tapAt(centre(part("Video/Close")));
  EXPECT_FALSE(overlay.videoShowing());
  // The video was already answered by the close, so neither call may add a second reply.
  overlay.collectVideo();
  overlay.closeVideo();
  frame(0.1);
  EXPECT_EQ(receiver->lines(), std::vector<std::string>{"callFail closed"});
}

TEST_F(OverlayTest, ANewerVideoRestartsTheCountdownAndOnlyItIsAnswered) {
  bridge.send("TestADShowVideo", "Coins");
  wait(3.0);
  bridge.send("TestADShowVideo", "Draws");
  EXPECT_EQ(countdown(), "Video 5");
  // The first video would have ended after 2 more seconds; the full 5 are needed because the
  // second started over. The first gets no reply, not even a failure.
  wait(5.0);
  overlay.collectVideo();
  frame(0.1);
  EXPECT_EQ(receiver->lines(), std::vector<std::string>{"callMsg Draws"});
}

TEST_F(OverlayTest, TheVideoCoversTheGameButTheToastLetsItsPointersThrough) {
  int clicks = 0;
  Button& centreButton = gameButton(Vec2(0.5f, 0.5f), &clicks);
  const Vec2 at = centre(centreButton.object());
  bridge.send("TestADShowVideo", "Coins");
  tapAt(at);
  EXPECT_EQ(clicks, 0) << "the video is over the game";
  overlay.closeVideo();
  tapAt(at);
  EXPECT_EQ(clicks, 1);

  int below = 0;
  Button& bottomButton = gameButton(Vec2(0.5f, 0.0f), &below);
  // Lifted 120 units off the bottom edge to where the toast strip lies.
  bottomButton.getComponent<RectTransform>()->setAnchoredPosition(Vec2(0.0f, 120.0f));
  bridge.send("ADShowAlert", "A long toast over the button near the bottom of the screen");
  ui.layout();
  const Rect toast = part("Toast").getComponent<RectTransform>()->rect();
  const Vec2 b = centre(bottomButton.object());
  // Without this overlap the click below would prove nothing about the toast letting pointers
  // through.
  ASSERT_TRUE(toast.contains(b)) << "the toast lies over the button";
  tapAt(b);
  EXPECT_EQ(below, 1);
}

TEST_F(OverlayTest, ToastShowsForItsSecondsOfRealTimeNearTheBottomCentre) {
  world.setTimeScale(0.0);
  bridge.send("ADShowAlert", "金币不足");
  EXPECT_TRUE(overlay.toastShowing());
  EXPECT_EQ(part("Toast/Label").getComponent<Text>()->text, "金币不足");
  ui.layout();
  const Rect r = part("Toast").getComponent<RectTransform>()->rect();
  EXPECT_NEAR(r.x + r.width * 0.5f, screen.width * 0.5f, 1.0f);
  EXPECT_LT(r.y + r.height, screen.height * 0.35f);
  // Stops one frame short of the end; the next wait of two frames lands one frame past it, so the
  // test does not hang on tenths adding up exactly.
  wait(DesktopHost::kToastSeconds - 0.1);
  EXPECT_TRUE(overlay.toastShowing());
  wait(0.2);
  EXPECT_FALSE(overlay.toastShowing());
}

TEST_F(OverlayTest, ANewToastReplacesTheOldOneAndRestartsItsTime) {
  bridge.send("ADShowAlert", "first");
  wait(1.5);
  bridge.send("ADShowAlert", "second");
  // The first toast would be 3 seconds old by now and the second is 1.5. The test tells a restart
  // from a carry-on only while kToastSeconds lies between the two.
  wait(1.5);
  EXPECT_TRUE(overlay.toastShowing());
  EXPECT_EQ(part("Toast/Label").getComponent<Text>()->text, "second");
}

TEST_F(OverlayTest, ToastStripFitsItsTextAndAHostSizedTextIsCut) {
  // Reads the width straight after showToast, with no frame between, so the strip has to be sized
  // within that call.
  auto widthFor = [&](const std::string& text) {
    overlay.showToast(text, 2.0f);
    return part("Toast").getComponent<RectTransform>()->sizeDelta.x;
  };
  const float shortWidth = widthFor("OK");
  const float longWidth = widthFor("Not enough coins for this gun yet");
  EXPECT_LT(shortWidth, longWidth);
  std::string huge;
  // Each character takes three bytes in UTF-8, 600000 bytes in all.
  for (int i = 0; i < 200000; ++i) huge += "币";
  overlay.showToast(huge, 2.0f);
  const std::string& shown = part("Toast/Label").getComponent<Text>()->text;
  // The extra 3 bytes are the ellipsis, which is added after the cut.
  EXPECT_LE(shown.size(), HostOverlay::kMaxToastBytes + 3);
  EXPECT_EQ(shown.substr(shown.size() - 3), "…");
  EXPECT_EQ((shown.size() - 3) % 3, 0u) << "cut between characters";
  frame(0.1);  // and it lays out
}

TEST_F(OverlayTest, TheCanvasIsTopMostAndOutlivesSceneLoads) {
  SceneObject* root = overlay.root();
  ASSERT_NE(root, nullptr);
  // No scene is loaded here; belonging to the persistent scene is what is checked.
  EXPECT_EQ(root->scene(), &world.persistentScene());
  EXPECT_GT(root->getComponent<Canvas>()->sortOrder, 10000);
  EXPECT_FALSE(part("Video").activeSelf());
  EXPECT_FALSE(part("Toast").activeSelf());
}

TEST_F(OverlayTest, OddSecondsNeverHangOrCrash) {
  // Comparisons with NaN are false, so a plain countdown test could keep such a toast up for good.
  overlay.showToast("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(overlay.toastShowing());
  overlay.showVideo("inf", std::numeric_limits<float>::infinity(), nullptr);
  frame(0.1);
  EXPECT_TRUE(overlay.videoFinished()) << "an endless video is over at once";
  overlay.collectVideo();  // without an answer to give
  EXPECT_FALSE(overlay.videoShowing());
}

// The inner scope ends the overlay while the world lives on. The button pointer holds only until
// the next tick removes the objects, so it is not used after that.
TEST(HostOverlayLife, AnOverlayGoneBeforeItsWorldLeavesNoLiveButtons) {
  World world;
  Button* close = nullptr;
  {
    HostOverlay overlay(world);
    close = overlay.root()->transform().find("Video/Close")->object().getComponent<Button>();
    ASSERT_NE(close, nullptr);
  }
  close->click();  // still in the world until the frame ends; must not reach the overlay
  world.tick(0.02);
  EXPECT_EQ(world.find(HostOverlay::kRootName), nullptr);
}

}  // namespace
}  // namespace dl
