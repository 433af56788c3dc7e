#pragma once
// How a scene looks beyond its objects: sky gradient, fog, ambient light and the colour palette.
// A scene sets them in its "settings" object (see docs/rendering.md); unset keys keep defaults.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Palette.h"

namespace dl {

enum class FogMode : int { None, Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  // Sky: horizon to zenith above the horizon, horizon to ground below it.
  Vec3 zenith{0.33f, 0.55f, 0.82f};
  Vec3 horizon{0.85f, 0.89f, 0.9f};
  Vec3 ground{0.62f, 0.56f, 0.46f};

  FogMode fogMode = FogMode::Linear;
  Vec3 fogColor{0.85f, 0.89f, 0.9f};
  float fogStart = 60.0f;  // metres, linear fog
  float fogEnd = 320.0f;
  float fogDensity = 0.01f;  // per metre, exponential fogs

  // Hemisphere ambient: what faces pointing up and down receive.
  Vec3 ambientSky{0.46f, 0.5f, 0.58f};
  Vec3 ambientGround{0.36f, 0.32f, 0.28f};

  Palette palette = Palette::defaults();

  // Reads "sky", "fog", "ambient" and "palette" from a scene's settings JSON over the defaults.
  // A bad value is logged with `where` and skipped; the rest still applies.
  static RenderSettings fromSceneSettings(std::string_view json, std::string_view where);

  // The sky colour seen along `direction` (the sky shader computes the same).
  Vec3 skyColor(const Vec3& direction) const;
  // How much of a surface's own colour survives fog at `distance` metres (1 clear, 0 fogged).
  float fogFactor(float distance) const;
};

}  // namespace dl
