#pragma once
// The common part of controls a pointer works (buttons, toggles, sliders): the interactable
// flag, and a tint of the target graphic by state (normal, highlighted while a pointer is over
// it, pressed, disabled). The tint multiplies the graphic's colour, never replaces it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace dl {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
  DL_COMPONENT(Selectable)
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // none: the graphic on this object
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // The own flag, and every enabled canvas group above allows it.
  bool isInteractable() const;
  State state() const;
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }

  void onPointerDown(const PointerEventData&) override;
  void onPointerUp(const PointerEventData&) override;
  void onPointerEnter(const PointerEventData&) override;
  void onPointerExit(const PointerEventData&) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onAfterFrame() override;
  Graphic* tintTarget() const;
  void applyTint();

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace dl
