/*
 * The state is not stored but worked out on each request from two pointer flags and the
 * interactable settings up the hierarchy; applyTint then writes the matching colour to the
 * graphic. Pointer events flip a flag and retint, and derived controls that override these methods
 * call them first to keep that working.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace dl {

DL_REGISTER_COMPONENT(Selectable, Behaviour) {
  t.field("interactable", &Selectable::interactable);
  t.field("targetGraphic", &Selectable::targetGraphic);
  t.field("normalColor", &Selectable::normalColor);
  t.field("highlightedColor", &Selectable::highlightedColor);
  t.field("pressedColor", &Selectable::pressedColor);
  t.field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->object().getComponent<CanvasGroup>();
    // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk either.
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    // Tested after the group's own flag: such a group can still block the control, but the groups
    // above it no longer count.
    if (g->ignoreParentGroups) break;
  }
  return true;
}

Selectable::State Selectable::state() const {
  if (!isInteractable()) return State::Disabled;
  // Pressing and then sliding off shows Normal, and sliding back shows Pressed again, since
  // pressed_ holds until the pointer is released.
  if (pressed_ && hovered_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Graphic* Selectable::tintTarget() const {
  return targetGraphic ? targetGraphic : getComponent<Graphic>();
}

void Selectable::applyTint() {
  Graphic* g = tintTarget();
  if (!g) return;
  switch (state()) {
    case State::Normal:
      g->setTint(normalColor);
      break;
    case State::Highlighted:
      g->setTint(highlightedColor);
      break;
    case State::Pressed:
      g->setTint(pressedColor);
      break;
    case State::Disabled:
      g->setTint(disabledColor);
      break;
  }
}

void Selectable::onPointerDown(const PointerEventData&) {
  pressed_ = true;
  applyTint();
}

void Selectable::onPointerUp(const PointerEventData&) {
  pressed_ = false;
  applyTint();
}

void Selectable::onPointerEnter(const PointerEventData&) {
  hovered_ = true;
  applyTint();
}

void Selectable::onPointerExit(const PointerEventData&) {
  hovered_ = false;
  applyTint();
}

void Selectable::onEnable() {
  applyTint();
}

void Selectable::onDisable() {
  // Without this, a control disabled in mid-press would come back still looking pressed.
  pressed_ = hovered_ = false;
  if (Graphic* g = tintTarget()) g->setTint(Color(1.0f));
}

void Selectable::onAfterFrame() {
  applyTint();  // interactable flags may have changed since the last event
}

}  // namespace dl
