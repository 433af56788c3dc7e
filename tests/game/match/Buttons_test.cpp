// Screen buttons: the touch button's one-finger and several-finger rules, and the game
// button's pointer lists.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/match/GameButton.h"
#include "game/match/TouchButton.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// Counts a named message that data lists send.
class PingProbe : public dl::Behaviour {
  DL_COMPONENT(PingProbe)
 public:
  int pings = 0;
  void ping() { ++pings; }
};

// The quoted name is what the tests put in the buttons' message lists, and it must match that text
// for ping() to be reached.
DL_REGISTER_COMPONENT(PingProbe, dl::Behaviour) {
  t.message("ping", &PingProbe::ping);
}

// Holds either running totals or the events of one frame. The tests fill it by position, in the
// order down, drag, up.
struct Counts {
  int down = 0, drag = 0, up = 0;
  // EXPECT_EQ needs an equality operator. The default one compares all three numbers.
  bool operator==(const Counts&) const = default;
};

// Lets a failed EXPECT_EQ print the three numbers by name. It stands in the same namespace as
// Counts so that the test library can find it.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "down " << c.down << " drag " << c.drag << " up " << c.up;
}

class ButtonsTest : public test::MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    // The canvas is built before any test body runs, because element() hangs each object under it.
    canvas = &world.createObject("Canvas");
    canvas->addComponent<dl::RectTransform>();
    canvas->addComponent<dl::Canvas>();
  }
  // An element whose bottom-left corner is at `corner`, 100 x 100.
  dl::SceneObject& element(const std::string& name, dl::Vec2 corner, bool image = true) {
    dl::SceneObject& o = world.createObject(name, &canvas->transform());
    auto& rt = o.addComponent<dl::RectTransform>();
    // With anchors and pivot all at zero, anchoredPosition is the bottom-left corner itself. A
    // corner of {100, 100} covers 100 to 200 on both axes.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {100, 100};
    rt.anchoredPosition = corner;
    if (image) o.addComponent<dl::Image>();
    return o;
  }
  // Adds the button and counts its three events in the fixture's counts. The totals are shared, so
  // a test with two such buttons could not tell them apart.
  TouchButton& touchButton(dl::SceneObject& o) {
    auto& b = o.addComponent<TouchButton>();
    b.onTouchDown.addListener([this] { ++counts.down; });
    b.onTouchDrag.addListener([this] { ++counts.drag; });
    b.onTouchUp.addListener([this] { ++counts.up; });
    return b;
  }
  // Only queues the input. It takes effect when the next frame runs, so several fingers can be
  // queued for one frame.
  void finger(int id, dl::PointerPhase phase, dl::Vec2 at) { queue.push(dl::PointerInput{id, phase, at}); }
  // Runs a frame and returns what it added.
  Counts step() {
    // The totals keep growing through a test, so the frame's share is a difference. Totals of {1,
    // 2, 0} before and {1, 3, 0} after give {0, 1, 0}.
    const Counts before = counts;
    frame();
    return {counts.down - before.down, counts.drag - before.drag, counts.up - before.up};
  }

  dl::SceneObject* canvas = nullptr;
  Counts counts;
};

TEST_F(ButtonsTest, OneFingerByPhaseAndUpWheneverItIsOffTheButton) {
  touchButton(element("Fire", {100, 100}));
  // A frame without input lets the button start before the first finger arrives.
  frame();
  EXPECT_EQ(step(), (Counts{0, 0, 0})) << "no touch, nothing";
  finger(1, dl::PointerPhase::Began, {150, 150});
  EXPECT_EQ(step(), (Counts{1, 0, 0}));
  // Nothing is queued here. The finger keeps its last position and stays down until an Ended or
  // Canceled input arrives.
  EXPECT_EQ(step(), (Counts{0, 1, 0})) << "stationary drags";
  finger(1, dl::PointerPhase::Moved, {160, 150});
  EXPECT_EQ(step(), (Counts{0, 1, 0}));
  // x = 400 lies beyond the button's right edge at 200, so the finger is off the button without
  // having been lifted.
  finger(1, dl::PointerPhase::Moved, {400, 150});
  EXPECT_EQ(step(), (Counts{0, 0, 1})) << "slid off";
  EXPECT_EQ(step(), (Counts{0, 0, 1})) << "and again every frame it stays off";
  EXPECT_EQ(step(), (Counts{0, 0, 1}));
  finger(1, dl::PointerPhase::Moved, {150, 150});
  EXPECT_EQ(step(), (Counts{0, 1, 0})) << "back on it";
  finger(1, dl::PointerPhase::Ended, {150, 150});
  EXPECT_EQ(step(), (Counts{0, 0, 1})) << "lifted on it";
  EXPECT_EQ(step(), (Counts{0, 0, 0})) << "gone";
  finger(2, dl::PointerPhase::Began, {600, 600});
  EXPECT_EQ(step(), (Counts{0, 0, 1})) << "a lone finger elsewhere counts as up";
  finger(2, dl::PointerPhase::Canceled, {600, 600});
  // Cancelling away from the button gives the same single up as any other frame of a lone finger
  // elsewhere.
  EXPECT_EQ(step(), (Counts{0, 0, 1}));
}

// The lone-finger rule that reports an up off the button does not apply while two or more fingers
// are down, so finger 2 adds nothing to the counts until it is alone.
TEST_F(ButtonsTest, SeveralFingersOnlyCountThoseOverTheButton) {
  touchButton(element("Fire", {100, 100}));
  frame();
  finger(1, dl::PointerPhase::Began, {150, 150});
  finger(2, dl::PointerPhase::Began, {600, 300});
  EXPECT_EQ(step(), (Counts{1, 0, 0}));
  EXPECT_EQ(step(), (Counts{0, 1, 0})) << "no up for the finger elsewhere";
  finger(2, dl::PointerPhase::Moved, {650, 300});
  EXPECT_EQ(step(), (Counts{0, 1, 0}));
  finger(3, dl::PointerPhase::Began, {120, 120});
  // Events add up per finger within a frame: finger 3 gives the down while the resting finger 1
  // gives the drag.
  EXPECT_EQ(step(), (Counts{1, 1, 0})) << "two fingers on it";
  finger(1, dl::PointerPhase::Ended, {150, 150});
  finger(3, dl::PointerPhase::Ended, {120, 120});
  // Both lifts fall in the same frame and count separately. Finger 2 still adds no up of its own.
  EXPECT_EQ(step(), (Counts{0, 0, 2}));
  EXPECT_EQ(step(), (Counts{0, 0, 1})) << "finger 2 alone now, off the button";
}

TEST_F(ButtonsTest, AnElementOnTopHidesTheButton) {
  touchButton(element("Fire", {100, 100}));
  // The cover spans x 150 to 250. The point at 175 therefore lies on both elements, while 120 lies
  // on the button alone.
  element("Cover", {150, 100});  // later sibling: drawn and hit on top of the right half
  frame();
  finger(1, dl::PointerPhase::Began, {175, 150});
  EXPECT_EQ(step(), (Counts{0, 0, 1})) << "the top-most element is not the button";
  finger(1, dl::PointerPhase::Moved, {120, 150});
  // Sliding out from under the cover gives a drag at once, although this finger was not reported
  // as a down before.
  EXPECT_EQ(step(), (Counts{0, 1, 0}));
}

TEST_F(ButtonsTest, TouchButtonTakesAnImageAndSendsItsDataLists) {
  // Built without an image on purpose, to show that the button supplies one itself when it starts.
  dl::SceneObject& bare = element("Jump", {300, 100}, false);
  auto& b = touchButton(bare);
  auto& probe = world.createObject("Receiver").addComponent<PingProbe>();
  // Target and message are set side by side, one entry each. They are sent in addition to the
  // listeners, so the same press raises both counts.
  b.onTouchDownTargets = {&probe.object()};
  b.onTouchDownMessages = {"ping"};
  frame();
  ASSERT_NE(bare.getComponent<dl::Image>(), nullptr) << "added at start, so it can be hit";
  EXPECT_EQ(b.image(), bare.getComponent<dl::Image>());
  finger(1, dl::PointerPhase::Began, {350, 150});
  EXPECT_EQ(step(), (Counts{1, 0, 0}));
  EXPECT_EQ(probe.pings, 1);
}

TEST_F(ButtonsTest, GameButtonCallsItsListsOnPointerEvents) {
  dl::SceneObject& o = element("Buy", {100, 100});
  auto& b = o.addComponent<GameButton>();
  auto& probe = world.createObject("Receiver").addComponent<PingProbe>();
  Counts seen;
  int entered = 0;
  // This test counts into a local variable, since touchButton() is not used here. Nothing adds to
  // its drag field, which stays 0.
  b.onPointerDown.addListener([&] { ++seen.down; });
  b.onPointerUp.addListener([&] { ++seen.up; });
  b.onPointerEnter.addListener([&] { ++entered; });
  // The ping is tied to the release only, so the probe must still read 0 after the press.
  b.onPointerUpTargets = {&probe.object()};
  b.onPointerUpMessages = {"ping"};
  frame();
  finger(1, dl::PointerPhase::Began, {150, 150});
  frame();
  EXPECT_EQ(seen, (Counts{1, 0, 0}));
  // A touch has no hover before it, so the enter event comes with the press itself.
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(probe.pings, 0);
  finger(1, dl::PointerPhase::Ended, {150, 150});
  frame();
  EXPECT_EQ(seen, (Counts{1, 0, 1}));
  EXPECT_EQ(probe.pings, 1);
  finger(2, dl::PointerPhase::Began, {600, 600});
  frame();
  EXPECT_EQ(entered, 1) << "a finger elsewhere does not enter";
}

}  // namespace
}  // namespace game
