#pragma once
// A scroll view: the content rectangle moves under the viewport (this element, or a child
// given as viewport) when dragged, and never further than its own edges. Everything below the
// scroll view is clipped to the viewport. The normalised position is 0..1 along each axis:
// vertically 1 shows the content's top and 0 its bottom; horizontally 0 its left edge.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiClipper.h"
#include "engine/ui/UiEvent.h"

namespace dl {

class RectTransform;

class ScrollRect : public Behaviour, public PointerHandler, public UiClipper {
  DL_COMPONENT(ScrollRect)
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  UiEvent<Vec2> onValueChanged;  // the normalised position after a move

  float verticalNormalizedPosition();
  void setVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition();
  void setHorizontalNormalizedPosition(float h);
  // Moves the content by a screen-pixel offset along the enabled axes, within its limits.
  void scrollBy(Vec2 pixels);

  void onDrag(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }
  Rect clipRect(const Rect& ownRect, float scale) override;

 private:
  Rect viewRect();
  // Content travel (content size minus view size, never negative) along one axis.
  void moveContent(int axis, float pixels);
  void clampContent();
  Vec2 position();
};

}  // namespace dl
