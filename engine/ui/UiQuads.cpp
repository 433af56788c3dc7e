/*
 * Turns a rectangle into one quad. Screen y grows upwards while v grows downwards, so the two
 * bottom corners take uvBottomRight.y.
 */
#include "engine/ui/UiQuads.h"

namespace dl {

void UiQuadList::addRect(const Rect& r, Vec2 uvTopLeft, Vec2 uvBottomRight, const Color& color, int texture,
                         const Rect* clip) {
  UiQuad q;
  q.corners[0] = {{r.x, r.y}, {uvTopLeft.x, uvBottomRight.y}};
  q.corners[1] = {{r.right(), r.y}, {uvBottomRight.x, uvBottomRight.y}};
  q.corners[2] = {{r.right(), r.top()}, {uvBottomRight.x, uvTopLeft.y}};
  q.corners[3] = {{r.x, r.top()}, {uvTopLeft.x, uvTopLeft.y}};
  q.color = color;
  q.texture = texture;
  // The clip is copied, so the pointer need only be valid during the call.
  if (clip) {
    q.clipped = true;
    q.clip = *clip;
  }
  quads_.push_back(q);
}

}  // namespace dl
