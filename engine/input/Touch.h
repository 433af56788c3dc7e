#pragma once
// A finger on the screen as the Input service reports it for one frame.
#include "engine/core/Math.h"

namespace dl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // -1 is the left mouse button
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{0.0f};  // since the last frame
  Vec2 startPosition{0.0f};
};

const char* touchPhaseName(TouchPhase phase);

}  // namespace dl
