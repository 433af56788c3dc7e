#pragma once
// An on-screen button that holds an action of InputDevices (jump, run, ...) while a finger is
// on it.
#include "engine/input/InputAction.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/PointerHandler.h"

namespace dl {

class TouchActionButton : public TouchControl, public PointerHandler {
  DL_COMPONENT(TouchActionButton)
 public:
  int action = actionNumber(InputAction::Jump);  // a number, so data can name spare actions too

  bool isPressed() const { return pointer_ != kNoPointer; }
  void releaseControl() override;

  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;

 protected:
  void onDisable() override { releaseControl(); }

 private:
  static constexpr int kNoPointer = -1000;
  int pointer_ = kNoPointer;
  int pressedAction_ = 0;
};

}  // namespace dl
