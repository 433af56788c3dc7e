#pragma once
// How big one canvas unit is on screen. With ScaleWithScreenSize, a screen of the reference
// resolution maps one to one; other screens scale by the width ratio, the height ratio, or a
// blend of the two in log space (matchWidthOrHeight 0 = width, 1 = height). ConstantPixelSize
// keeps scaleFactor screen pixels per unit whatever the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class CanvasScaler : public Component {
  DL_COMPONENT(CanvasScaler)
 public:
  enum class Mode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  Mode uiScaleMode = Mode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;

  float computeScale(Vec2 screenSize) const;
};

}  // namespace dl
