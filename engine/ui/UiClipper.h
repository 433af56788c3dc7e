#pragma once
// A component that clips the elements below its own to a rectangle (masks, scroll views).
#include "engine/ui/Rect.h"

namespace dl {

class UiClipper {
 public:
  virtual ~UiClipper() = default;
  // The clip rectangle for the subtree, given the clipping element's own screen rectangle.
  virtual Rect clipRect(const Rect& ownRect, float scale) = 0;
};

}  // namespace dl
