#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (anchorMin bottom-left corner, anchorMax
// top-right). The element's edges sit offsetMin / offsetMax away from the anchor corners, in
// canvas units (reference pixels). The same placement can be given as the size added to the
// anchor span (sizeDelta) and the pivot's offset from its anchor point (anchoredPosition):
//   offsetMin = anchoredPosition - sizeDelta * pivot
//   offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
// Either pair may be written; sync() (run by every layout) derives the other, and edges
// written since the last sync win. On top of that, the object's Transform moves the element by
// localPosition.xy (canvas units) and scales it by localScale.xy about its pivot, so transform
// tweens animate UI too. Rotation is not applied.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace dl {

class RectTransform : public Component {
  DL_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 offsetMin{-50.0f, -50.0f};
  Vec2 offsetMax{50.0f, 50.0f};

  // Makes the two descriptions agree again (see the header comment).
  void sync();
  void setAnchoredPosition(Vec2 p);
  void setSizeDelta(Vec2 s);
  void setOffsetMin(Vec2 o);
  void setOffsetMax(Vec2 o);
  // Both anchors at once (keeps sizeDelta and anchoredPosition).
  void setAnchors(Vec2 min, Vec2 max);

  // The rectangle in screen pixels inside `parent` at `scale` screen pixels per canvas unit.
  Rect computeRect(const Rect& parent, float scale);

  // The last layout's result. Before any layout: the rectangle inside a 1280x720 screen.
  const Rect& rect() const { return rect_; }
  // Screen pixels per canvas unit of the owning canvas, as of the last layout.
  float scaleFactor() const { return scale_; }
  // The rectangle again from the parent's last rectangle and this element's current fields
  // (sees a change made since the layout, like a scroll or a stick handle move).
  Rect currentRect();
  // A screen point relative to this element's pivot, in canvas units.
  Vec2 screenToLocal(Vec2 screenPoint);
  // Moves the element (anchoredPosition) so that its pivot lands on a screen point.
  void setPivotScreenPosition(Vec2 screenPoint);
  // Takes the parent's current rectangle and scale as the basis of the above, for an element
  // that has not been laid out since it was shown.
  void refreshFromParent();

 private:
  friend class UiLayout;
  void placed(const Rect& parent, float scale, const Rect& own);

  Vec2 syncedAnchoredPosition_{0.0f, 0.0f};
  Vec2 syncedSizeDelta_{100.0f, 100.0f};
  Vec2 syncedOffsetMin_{-50.0f, -50.0f};
  Vec2 syncedOffsetMax_{50.0f, 50.0f};
  Vec2 syncedPivot_{0.5f, 0.5f};
  Rect parentRect_{0.0f, 0.0f, 1280.0f, 720.0f};
  Rect rect_{590.0f, 310.0f, 100.0f, 100.0f};
  float scale_ = 1.0f;
};

}  // namespace dl
