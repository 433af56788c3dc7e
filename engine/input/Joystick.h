#pragma once
// An on-screen stick on any UI element. The finger that lands on it is the only one it follows
// until that finger lifts; the axes are its offset from the stick's centre over the stick's
// radius (half the background's size), each -1..1 and together no longer than 1, 0 inside the
// dead zone and 0 again once released.
//   Fixed     the background stays where it is laid out; the finger must land on it.
//   Floating  the background appears centred where the finger lands (anywhere on this
//             element, the touch area) and hides again when released.
//   Dynamic   as Floating, and the background follows a finger that pulls past its edge.
// The handle (anchored at the background's centre) shows the offset, out to handleRange
// radii. A stick whose role is Movement or Look feeds InputDevices. hold() sets the axes
// from code (console scenarios) until releaseHold().
#include "engine/input/DeadZone.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/PointerHandler.h"

namespace dl {

class RectTransform;

class Joystick : public TouchControl, public PointerHandler {
  DL_COMPONENT(Joystick)
 public:
  enum class Mode : int { Fixed = 0, Floating = 1, Dynamic = 2 };
  enum class Axes : int { Both = 0, Horizontal = 1, Vertical = 2 };
  enum class Role : int { None = 0, Movement = 1, Look = 2 };

  Mode mode = Mode::Fixed;
  Axes axes = Axes::Both;
  Role role = Role::None;
  RectTransform* background = nullptr;  // none: this element is the stick
  RectTransform* handle = nullptr;
  float deadZone = 0.1f;  // fraction of the radius
  // Past the dead zone the axes start from 0 and reach 1 at the rim (engine/input/DeadZone.h)
  // instead of jumping to the zone's edge.
  bool rescaleDeadZone = false;
  float handleRange = 1.0f;  // radii

  float horizontal() const { return value().x; }
  float vertical() const { return value().y; }
  Vec2 value() const { return holding_ ? held_ : axes_; }
  // A finger is on it, or hold() is in force.
  bool isHeld() const { return pointer_ != kNoPointer || holding_; }
  int pointerId() const { return pointer_; }

  void hold(Vec2 axes);
  void releaseHold();
  void releaseControl() override;

  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }

 protected:
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  static constexpr int kNoPointer = -1000;
  // Rest state and registration; again at start, for fields set after the component was added.
  void settle();
  RectTransform* base();
  void follow(Vec2 screenPoint);
  void showHandle(Vec2 offset);
  void rest();
  bool floats() const;
  float scale() const;

  int pointer_ = kNoPointer;
  Vec2 axes_{0.0f};
  Vec2 held_{0.0f};
  bool holding_ = false;
  Vec2 restPosition_{0.0f};
  bool hasRest_ = false;
};

}  // namespace dl
