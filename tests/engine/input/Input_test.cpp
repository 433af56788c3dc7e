// The Input service's state frame by frame: touch phases, the mouse, key and button edges,
// motion, wheel and window events.
#include <gtest/gtest.h>

#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

using test::InputTestWorld;

// Pushes raw events into the queue, steps frames and checks the state that Input builds from them.
// Edges, motion sums, the wheel and the quit flag last a single frame, while held keys, buttons
// and gamepad axes carry over until an event changes them. The tests with a table of frames run
// all rows through one world, so a row depends on the ones before it and their order matters.
TEST(Input, TouchPhasesFollowTheFingerOverFrames) {
  struct Frame {
    std::vector<PointerInput> events;
    int count;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
  };
  // The delta runs from the position at the end of the last frame, so the moves to 20 and 30 in
  // one frame give 30 - 15 = 15. The end event can move the finger too: 12 - 10 = 2 along y. An
  // ended touch is still listed in its last frame and gone in the next.
  const Frame frames[] = {
      {{{1, PointerPhase::Began, {10, 10}}}, 1, TouchPhase::Began, {10, 10}, {0, 0}},
      {{}, 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
      {{{1, PointerPhase::Moved, {15, 10}}}, 1, TouchPhase::Moved, {15, 10}, {5, 0}},
      {{{1, PointerPhase::Moved, {20, 10}}, {1, PointerPhase::Moved, {30, 10}}},
       1,
       TouchPhase::Moved,
       {30, 10},
       {15, 0}},
      {{}, 1, TouchPhase::Stationary, {30, 10}, {0, 0}},
      {{{1, PointerPhase::Ended, {30, 12}}}, 1, TouchPhase::Ended, {30, 12}, {0, 2}},
      {{}, 0, TouchPhase::Ended, {}, {}},
  };
  InputTestWorld t;
  int n = 0;
  for (const Frame& f : frames) {
    for (const PointerInput& e : f.events) t.queue.push(e);
    t.frame();
    ++n;
    ASSERT_EQ(t.input.touchCount(), f.count) << "frame " << n;
    // With no touches there is nothing to read, so the phase and vectors in the last row are only
    // fillers.
    if (f.count == 0) continue;
    const Touch& touch = t.input.touch(0);
    EXPECT_EQ(touch.fingerId, 1);
    EXPECT_EQ(touch.phase, f.phase) << "frame " << n << ": " << touchPhaseName(touch.phase);
    EXPECT_EQ(touch.position, f.position) << "frame " << n;
    EXPECT_EQ(touch.deltaPosition, f.delta) << "frame " << n;
    // The start stays where the finger first came down, whatever moves follow.
    EXPECT_EQ(touch.startPosition, Vec2(10, 10));
  }
}

TEST(Input, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
  InputTestWorld t;
  // Both events wait in the queue for the same frame. The end is held back to the following frame,
  // so code that polls once a frame sees both phases, and the touch keeps its Began phase for a
  // full frame.
  t.pointer(3, PointerPhase::Began, {5, 5});
  t.pointer(3, PointerPhase::Ended, {6, 5});
  t.frame();
  ASSERT_EQ(t.input.touchCount(), 1);
  EXPECT_EQ(t.input.touch(0).phase, TouchPhase::Began);
  t.frame();
  ASSERT_EQ(t.input.touchCount(), 1);
  EXPECT_EQ(t.input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(t.input.touch(0).position, Vec2(6, 5));
  t.frame();
  EXPECT_EQ(t.input.touchCount(), 0);
}

TEST(Input, FingersAreTrackedApartAndCanceledEndsToo) {
  InputTestWorld t;
  t.pointer(1, PointerPhase::Began, {1, 1});
  t.pointer(2, PointerPhase::Began, {2, 2});
  t.frame();
  // Finger 2 is cancelled before finger 1 moves, and each event still lands on its own touch. The
  // checks look touches up by finger id and so do not depend on their order in the list.
  t.pointer(2, PointerPhase::Canceled, {2, 2});
  t.pointer(1, PointerPhase::Moved, {4, 1});
  t.frame();
  ASSERT_EQ(t.input.touchCount(), 2);
  EXPECT_EQ(t.input.findTouch(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(t.input.findTouch(2)->phase, TouchPhase::Canceled);
  t.frame();
  EXPECT_EQ(t.input.touchCount(), 1);
  EXPECT_EQ(t.input.findTouch(2), nullptr);
}

TEST(Input, TheMouseButtonIsTouchMinusOne) {
  InputTestWorld t;
  const int mouse = PointerInput::kMousePointerId;
  // The move, down and up helpers run a frame themselves, which is why the state is read right
  // after them.
  t.move({40, 30}, mouse);  // hovering: a position, no touch
  EXPECT_EQ(t.input.mousePosition(), Vec2(40, 30));
  EXPECT_EQ(t.input.touchCount(), 0);
  EXPECT_FALSE(t.input.mouseButton());
  t.down({40, 30}, mouse);
  EXPECT_TRUE(t.input.mouseButtonDown());
  EXPECT_TRUE(t.input.mouseButton());
  ASSERT_NE(t.input.findTouch(mouse), nullptr);
  // One more frame ends the press edge while the button itself stays held.
  t.frame();
  EXPECT_FALSE(t.input.mouseButtonDown());
  EXPECT_TRUE(t.input.mouseButton());
  t.up({50, 30}, mouse);
  EXPECT_TRUE(t.input.mouseButtonUp());
  EXPECT_FALSE(t.input.mouseButton());
  EXPECT_EQ(t.input.mousePosition(), Vec2(50, 30));
}

TEST(Input, KeyEdgesLastOneFrame) {
  struct Frame {
    std::vector<KeyInput> events;
    bool held;
    bool down;
    bool up;
  };
  // Each row starts from the keys the last one left. A press and release in one frame sets both
  // edges though the key ends up not held, and that release is also what makes "W" in the last row
  // a new press.
  const Frame frames[] = {
      {{{"w", true}}, true, true, false},
      {{}, true, false, false},
      {{{"w", true}}, true, false, false},  // a repeat while held is no new press
      {{{"w", false}}, false, false, true},
      {{}, false, false, false},
      {{{"w", true}, {"w", false}}, false, true, true},  // pressed and released within one frame
      {{{"W", true}}, true, true, false},                // names are not case sensitive
  };
  InputTestWorld t;
  int n = 0;
  for (const Frame& f : frames) {
    for (const KeyInput& k : f.events) t.queue.push(k);
    t.frame();
    ++n;
    EXPECT_EQ(t.input.key("w"), f.held) << "frame " << n;
    EXPECT_EQ(t.input.keyDown("w"), f.down) << "frame " << n;
    EXPECT_EQ(t.input.keyUp("w"), f.up) << "frame " << n;
  }
  // The w from the last row is still held, so it answers to either case and makes anyKey true.
  EXPECT_TRUE(t.input.key("W"));
  EXPECT_FALSE(t.input.key("left shift"));
  EXPECT_TRUE(t.input.anyKey());
}

TEST(Input, TheFirstKeyDownOfAFrameIsTheFirstPressInEventOrder) {
  struct Frame {
    std::vector<KeyInput> events;
    const char* first;
  };
  // The e pressed in the first row stays down until the fourth, so its repeat in the third gives
  // an empty name. In the fourth row the release of e comes first but is no press, so left shift
  // is the answer.
  const Frame frames[] = {
      {{{"E", true}, {"space", true}}, "e"},  // lower case, as the key names go
      {{}, ""},
      {{{"e", true}}, ""},  // a repeat while held is no new press
      {{{"e", false}, {"left shift", true}}, "left shift"},
      {{{"q", true}, {"q", false}}, "q"},  // pressed and released within the frame
  };
  InputTestWorld t;
  int n = 0;
  for (const Frame& f : frames) {
    for (const KeyInput& k : f.events) t.queue.push(k);
    t.frame();
    EXPECT_EQ(t.input.firstKeyDown(), f.first) << "frame " << ++n;
  }
}

TEST(Input, MotionAndWheelAddUpWithinAFrame) {
  InputTestWorld t;
  // The two motions add up to (3 + 2, -1 + 4) = (5, 3) and the wheel steps to 1 + 0.5 = 1.5. The
  // next frame starts again from zero.
  t.queue.push(MouseMotionInput{{3, -1}});
  t.queue.push(MouseMotionInput{{2, 4}});
  t.queue.push(MouseWheelInput{1.0f});
  t.queue.push(MouseWheelInput{0.5f});
  t.frame();
  EXPECT_EQ(t.input.mouseDelta(), Vec2(5, 3));
  EXPECT_EQ(t.input.mouseWheel(), 1.5f);
  t.frame();
  EXPECT_EQ(t.input.mouseDelta(), Vec2(0, 0));
  EXPECT_EQ(t.input.mouseWheel(), 0.0f);
}

TEST(Input, GamepadAxesHoldAndButtonsHaveEdges) {
  InputTestWorld t;
  t.queue.push(GamepadAxisInput{0, 0.5f});
  // Beyond the range of -1 to 1, so it reads as -1 below.
  t.queue.push(GamepadAxisInput{1, -2.0f});  // clamped
  t.queue.push(GamepadAxisInput{3, 0.25f});
  t.queue.push(GamepadAxisInput{42, 1.0f});  // no such axis: ignored
  t.queue.push(GamepadButtonInput{0, true});
  t.queue.push(GamepadButtonInput{99, true});
  t.frame();
  EXPECT_EQ(t.input.leftStick(), Vec2(0.5f, -1.0f));
  // Axis 3 is the right stick's y; its x was never sent and reads 0.
  EXPECT_EQ(t.input.rightStick(), Vec2(0.0f, 0.25f));
  EXPECT_TRUE(t.input.gamepadButtonDown(GamepadButton::A));
  t.frame();
  EXPECT_EQ(t.input.leftStick(), Vec2(0.5f, -1.0f)) << "axes keep their last value";
  EXPECT_TRUE(t.input.gamepadButton(GamepadButton::A));
  EXPECT_FALSE(t.input.gamepadButtonDown(GamepadButton::A));
  t.queue.push(GamepadButtonInput{0, false});
  t.frame();
  EXPECT_TRUE(t.input.gamepadButtonUp(GamepadButton::A));
  EXPECT_FALSE(t.input.gamepadButton(GamepadButton::A));
}

TEST(Input, WindowEventsReachTheScreenAndTheQuitFlag) {
  InputTestWorld t;
  // The new size goes to the world's screen, while quitting is only a flag that Input raises.
  t.queue.push(ScreenResizeInput{800, 600});
  t.queue.push(QuitInput{});
  t.frame();
  EXPECT_EQ(t.screen.width, 800);
  EXPECT_EQ(t.screen.height, 600);
  EXPECT_TRUE(t.input.quitRequested());
  t.frame();
  // The request is visible for one frame only, so a main loop has to look at it every frame.
  EXPECT_FALSE(t.input.quitRequested());
}

}  // namespace
}  // namespace dl
