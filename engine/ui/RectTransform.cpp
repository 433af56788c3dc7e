/*
 * Places an element on screen from its parent's rectangle and keeps two descriptions of it in
 * agreement: anchoredPosition with sizeDelta, and offsetMin with offsetMax. The fields can be
 * written directly, so sync finds what changed by comparing them with their values at the last
 * sync. The setters sync before and after writing, so that earlier direct writes are settled
 * first. placed stores the parent rectangle and scale from which currentRect and the screen
 * conversions work.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace dl {

DL_REGISTER_COMPONENT(RectTransform, Component) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("sizeDelta", &RectTransform::sizeDelta);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("offsetMin", &RectTransform::offsetMin);
  t.field("offsetMax", &RectTransform::offsetMax);
}

void RectTransform::sync() {
  for (int a = 0; a < 2; ++a) {
    const bool minWritten = offsetMin[a] != syncedOffsetMin_[a];
    const bool maxWritten = offsetMax[a] != syncedOffsetMax_[a];
    const bool placeWritten = anchoredPosition[a] != syncedAnchoredPosition_[a] ||
                              sizeDelta[a] != syncedSizeDelta_[a] || pivot[a] != syncedPivot_[a];
    // Position 10, size 100 and pivot 0.5 put the edges at -40 and 60.
    const float placedMin = anchoredPosition[a] - sizeDelta[a] * pivot[a];
    const float placedMax = anchoredPosition[a] + sizeDelta[a] * (1.0f - pivot[a]);
    // Written offsets win over a written placement. From edges -40 and 60, writing only offsetMin
    // = -20 keeps 60, giving size 80 and, with pivot 0.5, position 20.
    if (minWritten || maxWritten) {
      // An edge nobody wrote follows the placement, if that was written.
      const float lo = minWritten || !placeWritten ? offsetMin[a] : placedMin;
      const float hi = maxWritten || !placeWritten ? offsetMax[a] : placedMax;
      sizeDelta[a] = hi - lo;
      anchoredPosition[a] = lo + sizeDelta[a] * pivot[a];
      offsetMin[a] = lo;
      offsetMax[a] = hi;
    } else if (placeWritten) {
      offsetMin[a] = placedMin;
      offsetMax[a] = placedMax;
    }
  }
  syncedAnchoredPosition_ = anchoredPosition;
  syncedSizeDelta_ = sizeDelta;
  syncedOffsetMin_ = offsetMin;
  syncedOffsetMax_ = offsetMax;
  syncedPivot_ = pivot;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  sync();
  anchoredPosition = p;
  sync();
}

void RectTransform::setSizeDelta(Vec2 s) {
  sync();
  sizeDelta = s;
  sync();
}

void RectTransform::setOffsetMin(Vec2 o) {
  sync();
  offsetMin = o;
  sync();
}

void RectTransform::setOffsetMax(Vec2 o) {
  sync();
  offsetMax = o;
  sync();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  // Position and size delta stay as they are, so the element's rectangle shifts or stretches with
  // the new anchors.
  anchorMin = min;
  anchorMax = max;
}

Rect RectTransform::computeRect(const Rect& parent, float scale) {
  sync();
  const Vec2 cornerMin = parent.pointAt(anchorMin);
  const Vec2 cornerMax = parent.pointAt(anchorMax);
  const Vec2 span = cornerMax - cornerMin;
  const Transform& tf = transform();
  const Vec2 localShift{tf.localPosition().x, tf.localPosition().y};
  const Vec2 localScale{tf.localScale().x, tf.localScale().y};
  const Vec2 pivotPos = cornerMin + span * pivot + (anchoredPosition + localShift) * scale;
  // Anchors spanning 800 pixels with a size delta of -20 at scale 2 give 760. localScale applies
  // here but not to pivotPos, so scaling happens about the pivot; a negative size becomes zero.
  const Vec2 size = glm::max((span + sizeDelta * scale) * localScale, Vec2(0.0f));
  const Vec2 min = pivotPos - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

void RectTransform::placed(const Rect& parent, float scale, const Rect& own) {
  parentRect_ = parent;
  scale_ = scale;
  rect_ = own;
}

Rect RectTransform::currentRect() {
  return computeRect(parentRect_, scale_);
}

Vec2 RectTransform::screenToLocal(Vec2 screenPoint) {
  const Rect r = currentRect();
  const Vec2 pivotPos = r.min() + r.size() * pivot;
  // The result is measured from the pivot in unscaled units, so scale_ must not be zero.
  return (screenPoint - pivotPos) / scale_;
}

void RectTransform::setPivotScreenPosition(Vec2 screenPoint) {
  const Rect r = currentRect();
  const Vec2 pivotPos = r.min() + r.size() * pivot;
  // computeRect multiplies the position by the scale, so the screen distance is divided by it: 30
  // pixels at scale 2 move the position by 15.
  setAnchoredPosition(anchoredPosition + (screenPoint - pivotPos) / scale_);
}

void RectTransform::refreshFromParent() {
  const Transform* parent = transform().parent();
  if (!parent) return;
  if (auto* p = parent->object().getComponent<RectTransform>()) {
    // The parent computes its rectangle from its own stored parent rectangle, so after a change
    // higher up, ancestors need refreshing first, from the top down.
    parentRect_ = p->currentRect();
    scale_ = p->scaleFactor();
  }
}

}  // namespace dl
