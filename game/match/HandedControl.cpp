/*
 * Keeps a snapshot of the control's rectangle taken in onCreate and lays the control out from it.
 * onStart applies the stored settings, and ControlSettings::Apply calls Apply again when settings
 * are saved, so onCreate must have run first.
 */
#include "game/match/HandedControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/match/ControlSettings.h"

namespace game {

DL_REGISTER_COMPONENT(HandedControl, dl::Behaviour) {
  t.field("mirror", &HandedControl::mirror);
  t.field("stickSized", &HandedControl::stickSized);
  t.field("mirroredShift", &HandedControl::mirroredShift);
}

void HandedControl::onCreate() {
  rect_ = getComponent<dl::RectTransform>();
  if (!rect_) return;
  rect_->sync();  // a rectangle given by its edges has its size and position from them
  anchorMin_ = rect_->anchorMin;
  anchorMax_ = rect_->anchorMax;
  pivot_ = rect_->pivot;
  size_ = rect_->sizeDelta;
  position_ = rect_->anchoredPosition;
}

void HandedControl::onStart() {
  const ControlSettings s = ControlSettings::Read(world());
  Apply(s.leftHanded, s.stickSize);
}

void HandedControl::Apply(bool leftHanded, float stickSize) {
  if (!rect_) return;
  const bool across = leftHanded && mirror;
  dl::Vec2 min = anchorMin_;
  dl::Vec2 max = anchorMax_;
  dl::Vec2 pivot = pivot_;
  dl::Vec2 position = position_;
  if (across) {
    // The flip swaps the ends: anchors 0.1 to 0.3 become 0.7 to 0.9, so the new min comes from the
    // old max.
    min.x = 1.0f - anchorMax_.x;
    max.x = 1.0f - anchorMin_.x;
    pivot.x = 1.0f - pivot_.x;
    position.x = -position_.x;
    // Added after the flip, so its sign is not turned with the position.
    position += mirroredShift;
  }
  rect_->sync();
  rect_->pivot = pivot;
  rect_->setAnchors(min, max);
  rect_->setSizeDelta(stickSized ? size_ * stickSize : size_);
  rect_->setAnchoredPosition(position);
}

}  // namespace game
