/*
 * Scrolling works by shifting the content's anchoredPosition: the view and content rectangles are
 * read in screen pixels, the wanted shift is worked out there, and moveContent turns it into
 * canvas units. A drag goes through scrollBy, which moves first, clamps after, and tells listeners
 * if the normalised position changed. The normalised setters place the content directly, without
 * clamp or event. Rectangles come from currentRect(), so successive moves see each other before
 * the next layout.
 */
#include "engine/ui/ScrollRect.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace dl {

DL_REGISTER_COMPONENT(ScrollRect, Behaviour) {
  t.field("content", &ScrollRect::content);
  t.field("viewport", &ScrollRect::viewport);
  t.field("horizontal", &ScrollRect::horizontal);
  t.field("vertical", &ScrollRect::vertical);
  t.message("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
}

Rect ScrollRect::clipRect(const Rect& ownRect, float scale) {
  if (!viewport || &viewport->object() == &object()) return ownRect;
  // The viewport sits below this element: place it from here down (it is rarely deep).
  std::array<RectTransform*, 8> chain{};
  std::size_t n = 0;
  for (Transform* t = &viewport->transform(); t && &t->object() != &object(); t = t->parent()) {
    RectTransform* rt = t->object().getComponent<RectTransform>();
    // A null parent means the root was reached without meeting this element. The size test also
    // keeps a ninth entry from running past the array; ownRect is the fallback for both.
    if (!t->parent() || n == chain.size()) return ownRect;  // not below us after all
    if (rt) chain[n++] = rt;
  }
  // The chain was gathered from the viewport upwards, so it is unwound from its end: each result
  // is the parent rectangle of the next element down.
  Rect r = ownRect;
  while (n > 0) r = chain[--n]->computeRect(r, scale);
  return r;
}

Rect ScrollRect::viewRect() {
  if (viewport) return viewport->currentRect();
  auto* own = getComponent<RectTransform>();
  return own ? own->currentRect() : Rect{};
}

void ScrollRect::moveContent(int axis, float pixels) {
  if (!content || pixels == 0.0f) return;
  Vec2 p = content->anchoredPosition;
  // At a scale factor of 2, a shift of 30 screen pixels is 15 canvas units.
  p[axis] += pixels / content->scaleFactor();
  content->setAnchoredPosition(p);
}

void ScrollRect::clampContent() {
  if (!content) return;
  const Rect view = viewRect();
  const Rect c = content->currentRect();
  // Vertically the content's top stays between the view's top and where its bottom meets the
  // view's bottom; a content shorter than the view stays at the top.
  const float travelY = std::max(0.0f, c.height - view.height);
  const float topOver = c.top() - view.top();  // 0 at the top, travelY at the bottom
  // With a view 200 high and a content 500 high, travelY is 300; a topOver of 340 gives 300 - 340
  // = -40, moving the content back down.
  moveContent(1, clampf(topOver, 0.0f, travelY) - topOver);
  const float travelX = std::max(0.0f, c.width - view.width);
  const float leftOver = view.x - c.x;  // 0 at the left, travelX at the right
  // Moving right lowers leftOver, hence the swapped operands: a leftOver of -20 gives a move of
  // -20, to the left.
  moveContent(0, leftOver - clampf(leftOver, 0.0f, travelX));
}

float ScrollRect::verticalNormalizedPosition() {
  if (!content) return 1.0f;
  const Rect view = viewRect();
  const Rect c = content->currentRect();
  const float travel = c.height - view.height;
  if (travel <= 0.0f) return 1.0f;
  // With 300 of travel and the content's top 75 above the view's, this is 1 - 75 / 300 = 0.75.
  return clampf(1.0f - (c.top() - view.top()) / travel, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  if (!content) return;
  const Rect view = viewRect();
  const Rect c = content->currentRect();
  const float travel = std::max(0.0f, c.height - view.height);
  const float wantTop = view.top() + (1.0f - clampf(v, 0.0f, 1.0f)) * travel;
  moveContent(1, wantTop - c.top());
}

float ScrollRect::horizontalNormalizedPosition() {
  if (!content) return 0.0f;
  const Rect view = viewRect();
  const Rect c = content->currentRect();
  const float travel = c.width - view.width;
  if (travel <= 0.0f) return 0.0f;
  return clampf((view.x - c.x) / travel, 0.0f, 1.0f);
}

void ScrollRect::setHorizontalNormalizedPosition(float h) {
  if (!content) return;
  const Rect view = viewRect();
  const Rect c = content->currentRect();
  const float travel = std::max(0.0f, c.width - view.width);
  const float wantLeft = view.x - clampf(h, 0.0f, 1.0f) * travel;
  moveContent(0, wantLeft - c.x);
}

Vec2 ScrollRect::position() {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::scrollBy(Vec2 pixels) {
  if (!content) return;
  const Vec2 before = position();
  if (horizontal) moveContent(0, pixels.x);
  if (vertical) moveContent(1, pixels.y);
  clampContent();
  const Vec2 after = position();
  // A content that fits the view reads (0, 1) before and after, so dragging it raises no event.
  if (after != before) onValueChanged.invoke(after);
}

void ScrollRect::onDrag(const PointerEventData& e) {
  scrollBy(e.delta);
}

}  // namespace dl
