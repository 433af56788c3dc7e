/*
 * Works out the screen pixels per canvas unit, either fixed or from the screen's size against a
 * reference.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace dl {

DL_REGISTER_COMPONENT(CanvasScaler, Component) {
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.field("referenceResolution", &CanvasScaler::referenceResolution);
  t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::computeScale(Vec2 screenSize) const {
  constexpr float kSmallest = 1e-4f;  // a zero scale would make every rectangle a point
  if (uiScaleMode == Mode::ConstantPixelSize) return std::max(scaleFactor, kSmallest);
  // The logarithms below need positive ratios.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f)
    return 1.0f;
  // Logarithms let opposite ratios cancel: 2560x360 against 1280x720 gives logs 1 and -1, so a
  // match of 0.5 yields scale 1, where averaging the ratios would give 1.25.
  const float byWidth = std::log2(screenSize.x / referenceResolution.x);
  const float byHeight = std::log2(screenSize.y / referenceResolution.y);
  const float match = clampf(matchWidthOrHeight, 0.0f, 1.0f);
  return std::max(std::exp2(lerpf(byWidth, byHeight, match)), kSmallest);
}

}  // namespace dl
