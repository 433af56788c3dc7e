#pragma once
// What the platform layer reports each frame, in our own types: the window (SDL) fills the
// queue, headless console commands push the same events, and the input module drains it.
// Screen positions are pixels with the origin at the bottom-left corner and +y up.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

enum class PointerPhase { Began, Moved, Ended, Canceled };

// A finger, or the left mouse button acting as finger id kMousePointerId.
struct PointerInput {
  static constexpr int kMousePointerId = -1;
  int id = 0;
  PointerPhase phase = PointerPhase::Began;
  Vec2 position{0.0f};
};

// Keys by lower-case SDL key name ("w", "space", "left shift", "escape", "f11", "q").
struct KeyInput {
  std::string key;
  bool down = true;
};

// Relative mouse motion in pixels (+x right, +y up), for mouse look while captured.
struct MouseMotionInput {
  Vec2 delta{0.0f};
};

struct MouseWheelInput {
  float y = 0.0f;  // + away from the player
};

// Gamepad axes as SDL game-controller axes 0..5 in -1..1 (+y up for sticks); buttons 0..20.
struct GamepadAxisInput {
  int axis = 0;
  float value = 0.0f;
};
struct GamepadButtonInput {
  int button = 0;
  bool down = true;
};

struct ScreenResizeInput {
  int width = 0;
  int height = 0;
};

struct QuitInput {};

using PlatformEvent = std::variant<PointerInput, KeyInput, MouseMotionInput, MouseWheelInput,
                                   GamepadAxisInput, GamepadButtonInput, ScreenResizeInput, QuitInput>;

// The frame's events, in arrival order (a world service).
class PlatformEventQueue {
 public:
  // Built in place from the event itself: moving a whole variant here made g++ 12 warn about
  // the string of an alternative the event does not hold.
  template <typename E>
  void push(E&& e) {
    events_.emplace_back(std::forward<E>(e));
  }
  const std::vector<PlatformEvent>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  std::vector<PlatformEvent> events_;
};

// The drawable size in pixels (a world service; headless runs use the options' size).
struct Screen {
  int width = 1280;
  int height = 720;
  float dpiScale = 1.0f;
};

}  // namespace dl
