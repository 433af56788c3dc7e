#pragma once
// A value picked by dragging along the slider's rectangle: pressing or dragging at a point sets
// the value for that point. The fill rectangle's anchors stretch from the start to the value
// and the handle's anchors sit at the value, so both follow it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace dl {

class RectTransform;

class Slider : public Selectable {
  DL_COMPONENT(Slider)
 public:
  enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  Direction direction = Direction::LeftToRight;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;

  // Clamped to min..max (and rounded for whole numbers); listeners hear of a change when
  // `notify` is set.
  void setValue(float v, bool notify = true);
  void setValueMessage(float v);
  // 0 at the start of the direction, 1 at its end.
  float normalizedValue() const;
  void setNormalizedValue(float t, bool notify = true);

  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }

 protected:
  void onEnable() override;
  void onAfterFrame() override;

 private:
  float clampValue(float v) const;
  void setFromPoint(Vec2 screenPoint);
  void showValue();
};

}  // namespace dl
