/*
 * Draws an image turned by its object's z rotation: the base class builds the ordinary upright
 * quads into a private buffer, and each corner is then rotated about the rectangle's centre before
 * it goes to the caller's list.
 */
#include "game/lottery/WheelImage.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiLayout.h"

namespace game {

DL_REGISTER_COMPONENT(WheelImage, dl::Image) {}

void WheelImage::buildQuads(const dl::UiElement& element, dl::UiBuildContext& context, dl::UiQuadList& out) {
  // The buffer outlives the call, so without this the quads of earlier frames would be drawn
  // again.
  unturned_.clear();
  dl::Image::buildQuads(element, context, unturned_);
  // Positive degrees about z turn counter-clockwise on the screen (its y grows upwards).
  const float t = transform().eulerAngles().z * 3.14159265f / 180.0f;
  const float c = std::cos(t);
  const float s = std::sin(t);
  const dl::Vec2 centre = element.rect.center();
  for (dl::UiQuad q : unturned_.quads()) {
    for (dl::UiVertex& v : q.corners) {
      // At 90 degrees c is 0 and s is 1, so a corner 10 to the right of the centre ends up 10
      // above it.
      const dl::Vec2 d = v.position - centre;
      v.position = {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
    }
    out.add(q);
  }
}

}  // namespace game
