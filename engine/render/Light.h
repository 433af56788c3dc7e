#pragma once
// A light. A directional light shines along its object's +Z (the sun); a point light reaches
// `range` metres from its object, fading to nothing at the edge (lamps, the muzzle flash).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

enum class LightType : int { Directional, Point };

class Light : public Behaviour {
  DL_COMPONENT(Light)
 public:
  LightType lightType = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
};

}  // namespace dl
