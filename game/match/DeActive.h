#pragma once
// A pooled explosion: every activation restarts its particles at full progress with its light
// on for a flash, and puts it away LifeTime seconds after the flash.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace dl {
class Light;
class ParticleSystem;
}  // namespace dl

namespace game {

class DeActive : public dl::Behaviour {
  DL_COMPONENT(DeActive)
 public:
  static constexpr float kFlash = 0.2f;

  float LifeTime = 3.0f;
  dl::Light* l = nullptr;

  dl::Routine flashAndPutAway();

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  std::vector<dl::ParticleSystem*> systems_;
};

}  // namespace game
