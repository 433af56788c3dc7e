#pragma once
// This frame's input state, built in the frame's input hook from the platform's queued events
// (engine/platform/InputEvents.h): touches with phases, the mouse, keys with their edges,
// mouse motion and wheel, and the gamepad.
//
// Touches: a finger is Began in the frame it lands, then Moved or Stationary each frame, then
// Ended (or Canceled) for one frame, after which it is gone. A finger that lands and lifts
// within one frame is Began in that frame and Ended in the next, so no tap goes unseen. The
// left mouse button is a touch with id -1 while it is held.
// Keys go by lower-case SDL key name ("w", "space", "left shift"). keyDown / keyUp are true
// only in the frame the key changed; a key pressed and released in one frame has both.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Touch.h"

namespace dl {

struct PointerInput;
struct KeyInput;

class Input : public FrameSystem {
 public:
  // Provides itself as the world's Input service and joins the frame.
  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)].touch; }
  // The finger's touch this frame (an ended one included), or null.
  const Touch* findTouch(int fingerId) const;

  Vec2 mousePosition() const { return mousePosition_; }
  bool mouseButton() const;
  bool mouseButtonDown() const;
  bool mouseButtonUp() const;
  Vec2 mouseDelta() const { return mouseDelta_; }
  float mouseWheel() const { return wheel_; }

  bool key(std::string_view name) const;
  bool keyDown(std::string_view name) const;
  bool keyUp(std::string_view name) const;
  bool anyKey() const;
  // The first key that went down this frame, in the order the events came ("" for none): what a
  // key-rebinding screen waits for.
  const std::string& firstKeyDown() const { return firstKeyDown_; }

  float gamepadAxis(GamepadAxis axis) const;
  bool gamepadButton(GamepadButton button) const;
  bool gamepadButtonDown(GamepadButton button) const;
  bool gamepadButtonUp(GamepadButton button) const;
  Vec2 leftStick() const;
  Vec2 rightStick() const;

  // The window asked to close this frame.
  bool quitRequested() const { return quit_; }

  // Starts a new frame of state, then applies the frame's events (what the input hook does).
  void input(World& world) override;

 private:
  struct TouchSlot {
    Touch touch;
    bool endsNextFrame = false;  // landed and lifted in one frame
    TouchPhase endPhase = TouchPhase::Ended;
  };
  struct Edge {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct KeyState {
    std::string name;
    Edge edge;
  };

  void beginFrame();
  void pointer(const PointerInput& p);
  void keyEvent(const KeyInput& k);
  TouchSlot* liveTouch(int id);
  const KeyState* findKey(std::string_view name) const;
  static void press(Edge& e, bool down);

  World& world_;
  std::vector<TouchSlot> touches_;
  std::vector<KeyState> keys_;
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
  std::array<Edge, static_cast<std::size_t>(GamepadButton::Count)> buttons_{};
  Vec2 mousePosition_{0.0f};
  Vec2 mouseDelta_{0.0f};
  float wheel_ = 0.0f;
  std::string firstKeyDown_;
  bool quit_ = false;
};

}  // namespace dl
