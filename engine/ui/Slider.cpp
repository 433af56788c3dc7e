/*
 * A pointer position becomes a fraction of the slider's rectangle, then a value between minValue
 * and maxValue, and showValue turns that value back into a fraction for the anchors of fill and
 * handle. Pointer input and setValue share one path that clamps, redraws and then notifies. The
 * value field may also be written directly, so it is clamped and shown again on enable and after
 * each frame.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace dl {

DL_REGISTER_COMPONENT(Slider, Selectable) {
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("value", &Slider::value);
  t.field("direction", &Slider::direction);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.message("setValue", &Slider::setValueMessage);
}

float Slider::clampValue(float v) const {
  // The bounds may be given in reverse: minValue 10 and maxValue 0 still clamp to 0..10.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = clampf(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v, bool notify) {
  const float next = clampValue(v);
  // Compared after clamping and rounding, so dragging on past an end does not notify again.
  if (next == value) return;
  value = next;
  showValue();
  if (notify) onValueChanged.invoke(value);
}

void Slider::setValueMessage(float v) {
  setValue(v);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Reversed bounds work too: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
  return clampf((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t, bool notify) {
  setValue(lerpf(minValue, maxValue, clampf(t, 0.0f, 1.0f)), notify);
}

void Slider::setFromPoint(Vec2 p) {
  auto* rt = getComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->currentRect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float span = horizontal ? r.width : r.height;
  if (span <= 0.0f) return;
  float t = horizontal ? (p.x - r.x) / r.width : (p.y - r.y) / r.height;
  // Rectangles grow upwards from y, so BottomToTop needs no flip. A pointer at x 250 on a slider
  // from 100 to 300 gives 0.75, or 0.25 for RightToLeft.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) setFromPoint(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
  if (isInteractable()) setFromPoint(e.position);
}

void Slider::showValue() {
  const float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (fillRect) {
    Vec2 lo = fillRect->anchorMin;
    Vec2 hi = fillRect->anchorMax;
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other axis
    // stay as they were.
    lo[axis] = reversed ? 1.0f - t : 0.0f;
    hi[axis] = reversed ? 1.0f : t;
    fillRect->setAnchors(lo, hi);
  }
  if (handleRect) {
    Vec2 lo = handleRect->anchorMin;
    Vec2 hi = handleRect->anchorMax;
    // Both anchors coincide along the axis, so the handle's length there comes from its sizeDelta
    // alone.
    lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
    handleRect->setAnchors(lo, hi);
  }
}

void Slider::onEnable() {
  Selectable::onEnable();
  value = clampValue(value);
  showValue();
}

void Slider::onAfterFrame() {
  Selectable::onAfterFrame();
  value = clampValue(value);  // a value written directly still shows, without listeners
  showValue();
}

}  // namespace dl
