// The window's translation of SDL events into platform events, fed with synthetic SDL events.
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace dl {
namespace {

// Each test runs against a real 800x500 window attached to a world. The static helpers push
// hand-made events onto SDL's own queue, pump() has the window translate whatever is waiting
// there, and only<T>() picks one kind of result out of that batch. Nothing reaches the platform
// queue until pump() is called.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = 800;
    o.height = 500;
    o.vsync = false;
    ASSERT_TRUE(window.open(o)) << "no window: " << window.lastError();
    window.attach(world);
    pump();  // whatever the window system says on opening
  }
  void TearDown() override {
    window.detach();
    window.close();
  }
  // Clears the queue first, so a batch holds just what this call translated. The returned
  // reference is to the fixture's queue, and the next pump() overwrites what it shows.
  const std::vector<PlatformEvent>& pump() {
    queue.clear();
    window.pumpEvents(queue);
    return queue.events();
  }
  static void key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  static void button(Uint8 which, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }
  // Copies the events of one variant type from the last batch, in queue order. Other types are
  // skipped, so an empty result shows that no such event came through.
  template <typename T>
  std::vector<T> only() const {
    std::vector<T> out;
    for (const PlatformEvent& e : queue.events())
      if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
    return out;
  }

  World world;
  Window window;
  PlatformEventQueue queue;
};

TEST_F(WindowTest, ProvidesAScreenOfTheDrawableSize) {
  const Screen* s = world.service<Screen>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(world.service<Window>(), &window);
  EXPECT_EQ(s->width, window.screen().width);
  EXPECT_GT(s->width, 0);
  // 800 is the width asked for in SetUp, so the scale is drawable pixels per window unit: a 1600
  // pixel wide drawable gives 2.0.
  EXPECT_FLOAT_EQ(s->dpiScale, static_cast<float>(s->width) / 800.0f);
  window.detach();
  EXPECT_EQ(world.service<Screen>(), nullptr);
  EXPECT_EQ(world.service<Window>(), nullptr);

  // A world that already has its Screen keeps it, kept up to date.
  World other;
  // Starts at 1x1 so that the width check below can tell whether attach() wrote the real size into
  // the world's own Screen.
  Screen own{1, 1, 1.0f};
  other.provide<Screen>(&own);
  window.attach(other);
  EXPECT_EQ(other.service<Screen>(), &own);
  EXPECT_EQ(own.width, window.screen().width);
  window.detach();
  EXPECT_EQ(other.service<Screen>(), &own);
  // Back to the state SetUp left, which TearDown detaches from; other and own are locals and die
  // with this test.
  window.attach(world);
}

TEST_F(WindowTest, KeysByLowerCaseNameWithoutRepeats) {
  key(SDLK_w, true);
  // The last argument marks an auto-repeat. Five events go in and four come out, because this one
  // is dropped.
  key(SDLK_w, true, KMOD_NONE, true);
  key(SDLK_LSHIFT, true);
  key(SDLK_SPACE, false);
  key(SDLK_ESCAPE, true);
  pump();
  const auto keys = only<KeyInput>();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].key, "w");
  EXPECT_TRUE(keys[0].down);
  EXPECT_EQ(keys[1].key, "left shift");
  EXPECT_EQ(keys[2].key, "space");
  EXPECT_FALSE(keys[2].down);
  EXPECT_EQ(keys[3].key, "escape");
}

TEST_F(WindowTest, WindowKeysAreHandledHereAndNotForwarded) {
  key(SDLK_F12, true);
  key(SDLK_F12, false);
  pump();
  EXPECT_TRUE(only<KeyInput>().empty());
  // Taking the request also clears it, so the second call returns false although F12 was pressed
  // and released.
  EXPECT_TRUE(window.takeScreenshotRequest());
  EXPECT_FALSE(window.takeScreenshotRequest()) << "one request per press";

  const bool wasFullscreen = window.fullscreen();
  key(SDLK_F11, true);
  key(SDLK_F11, false);
  pump();
  EXPECT_NE(window.fullscreen(), wasFullscreen);
  // Five events go in. Alt+Return switches fullscreen back, and both its press and its release are
  // swallowed, leaving alt down, alt up and the plain return. That last one carries no modifier,
  // so it must be forwarded and must not toggle again.
  key(SDLK_LALT, true);
  key(SDLK_RETURN, true, KMOD_LALT);
  key(SDLK_RETURN, false, KMOD_LALT);
  key(SDLK_LALT, false);
  key(SDLK_RETURN, true);
  pump();
  EXPECT_EQ(window.fullscreen(), wasFullscreen);
  const auto keys = only<KeyInput>();
  ASSERT_EQ(keys.size(), 3u) << "alt down, alt up and the plain return";
  EXPECT_EQ(keys[0].key, "left alt");
  EXPECT_EQ(keys[2].key, "return");
}

TEST_F(WindowTest, TheLeftButtonIsAFingerInFreeMode) {
  const Screen& s = window.screen();
  // Events carry window units while pointers are reported in drawable pixels, so each axis is
  // scaled. A y of 50 from the top is 450 from the bottom before scaling.
  const float sx = static_cast<float>(s.width) / 800.0f, sy = static_cast<float>(s.height) / 500.0f;
  motion(50, 50, 1, 1);  // not pressed: no pointer
  button(SDL_BUTTON_LEFT, true, 100, 50);
  motion(120, 60, 20, 10);
  button(SDL_BUTTON_LEFT, false, 120, 60);
  button(SDL_BUTTON_RIGHT, true, 120, 60);
  pump();
  const auto pointers = only<PointerInput>();
  ASSERT_EQ(pointers.size(), 3u);
  EXPECT_EQ(pointers[0].id, PointerInput::kMousePointerId);
  EXPECT_EQ(pointers[0].phase, PointerPhase::Began);
  EXPECT_NEAR(pointers[0].position.x, 100 * sx, 1e-3f);
  EXPECT_NEAR(pointers[0].position.y, (500 - 50) * sy, 1e-3f) << "origin bottom-left";
  EXPECT_EQ(pointers[1].phase, PointerPhase::Moved);
  EXPECT_EQ(pointers[2].phase, PointerPhase::Ended);
  EXPECT_NEAR(pointers[2].position.y, (500 - 60) * sy, 1e-3f);
  // The right button comes out as a key, never as a second pointer, which is why three pointers
  // and one key are expected.
  const auto keys = only<KeyInput>();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, "mouse right");
  EXPECT_TRUE(only<MouseMotionInput>().empty());
}

TEST_F(WindowTest, CapturedModeGivesRelativeMotionAndButtonKeys) {
  // Pumped on its own, so that events caused by the mode switch are cleared before the test's own
  // motion arrives.
  window.setPointerMode(PointerMode::Captured);
  pump();
  motion(0, 0, 7, 3);
  button(SDL_BUTTON_LEFT, true, 0, 0);
  pump();
  const auto moves = only<MouseMotionInput>();
  ASSERT_EQ(moves.size(), 1u);
  // At a scale of 2 the motion (7, 3) becomes (14, -6); SDL counts y downwards, so its sign flips.
  EXPECT_NEAR(moves[0].delta.x, 7 * window.screen().dpiScale, 1e-4f);
  EXPECT_NEAR(moves[0].delta.y, -3 * window.screen().dpiScale, 1e-4f) << "+y is up";
  EXPECT_TRUE(only<PointerInput>().empty());
  const auto keys = only<KeyInput>();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, "mouse left");
  window.setPointerMode(PointerMode::Free);
}

TEST_F(WindowTest, ChangingModeWhileHeldCancelsThePointer) {
  button(SDL_BUTTON_LEFT, true, 10, 10);
  // Delivers the press. The next pump() clears it again, so the single pointer left to check is
  // the cancellation.
  pump();
  window.setPointerMode(PointerMode::Captured);
  pump();
  const auto pointers = only<PointerInput>();
  ASSERT_EQ(pointers.size(), 1u);
  EXPECT_EQ(pointers[0].phase, PointerPhase::Canceled);
  window.setPointerMode(PointerMode::Free);
}

TEST_F(WindowTest, WheelFingersAndGamepads) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The integer y stays 0, so the expected -1.5 can come only from the precise value.
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&wheel);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  // SDL gives finger positions as fractions from the top left, so 0.25 down becomes 0.75 of the
  // height from the bottom.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = 32767;
  SDL_PushEvent(&axis);
  // The event struct can be reused because SDL_PushEvent copies it. A trigger keeps its sign,
  // unlike the stick's y axis: 16384 / 32767 is about 0.5.
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  axis.caxis.value = 16384;
  SDL_PushEvent(&axis);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_PushEvent(&pad);
  pump();

  const auto wheels = only<MouseWheelInput>();
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_FLOAT_EQ(wheels[0].y, -1.5f) << "flipped wheels are turned back";
  const auto fingers = only<PointerInput>();
  ASSERT_EQ(fingers.size(), 1u);
  EXPECT_EQ(fingers[0].id, 3);
  EXPECT_EQ(fingers[0].phase, PointerPhase::Began);
  EXPECT_NEAR(fingers[0].position.x, 0.25f * window.screen().width, 1e-3f);
  EXPECT_NEAR(fingers[0].position.y, 0.75f * window.screen().height, 1e-3f);
  const auto axes = only<GamepadAxisInput>();
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_FLOAT_EQ(axes[0].value, -1.0f) << "stick pushed down reads negative";
  EXPECT_NEAR(axes[1].value, 0.5f, 1e-3f);
  const auto buttons = only<GamepadButtonInput>();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].button, SDL_CONTROLLER_BUTTON_A);
}

TEST_F(WindowTest, ResizingReportsTheNewDrawableSize) {
  window.setSize(640, 400);
  pump();
  // A window system may deliver the resize late, hence the wait and the second pump.
  SDL_Delay(50);
  pump();
  const Screen* s = world.service<Screen>();
  EXPECT_EQ(s->width, static_cast<int>(640 * s->dpiScale));
  EXPECT_EQ(window.screen().height, s->height);
  // The size change is reported once even though setSize already updated the screen.
  window.setSize(700, 420);
  // Every pump() empties the queue, so reports are added up over five rounds; a late duplicate
  // would raise the count to 2. The Screen is updated in place, so s already shows the new width.
  int reported = 0;
  for (int i = 0; i < 5; ++i) {
    SDL_Delay(20);
    pump();
    for (const auto& r : only<ScreenResizeInput>()) {
      ++reported;
      EXPECT_EQ(r.width, s->width);
    }
  }
  EXPECT_EQ(reported, 1);
}

TEST_F(WindowTest, ClosingQueuesOneQuit) {
  EXPECT_FALSE(window.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_PushEvent(&quit);
  pump();
  EXPECT_TRUE(window.quitRequested());
  EXPECT_EQ(only<QuitInput>().size(), 1u);
}

// The pump in SetUp is enough for a positive first delta. The 0.4 s sleep exceeds the cap, so the
// result is exactly 0.25 and can be compared without a tolerance.
TEST_F(WindowTest, FrameDeltaMeasuresRealTimeAndIsCapped) {
  EXPECT_GT(window.frameDelta(), 0.0);
  SDL_Delay(400);
  pump();
  EXPECT_DOUBLE_EQ(window.frameDelta(), 0.25) << "a long stall never becomes a huge step";
}

// Uses no fixture, since the window must never have been opened. The calls have to return without
// a window behind them, and pumping must add no events.
TEST(WindowOpenTest, AClosedWindowIsSafeToUse) {
  Window w;
  EXPECT_FALSE(w.isOpen());
  PlatformEventQueue q;
  w.pumpEvents(q);
  w.swap();
  w.setFullscreen(true);
  EXPECT_TRUE(q.events().empty());
}

}  // namespace
}  // namespace dl
