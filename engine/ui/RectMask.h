#pragma once
// Clips everything below this element (and the element itself) to its rectangle, for drawing
// and for pointer hits alike.
#include "engine/core/Component.h"
#include "engine/ui/UiClipper.h"

namespace dl {

class RectMask : public Behaviour, public UiClipper {
  DL_COMPONENT(RectMask)
 public:
  Rect clipRect(const Rect& ownRect, float) override { return ownRect; }
};

}  // namespace dl
