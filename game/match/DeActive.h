#pragma once
// A pooled explosion: every activation restarts its particles at full progress with its light
// on for a flash, and puts it away LifeTime seconds after the flash.
#include <vector>

#include "engine/core/Component.h"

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

  float age() const { return age_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  // A clock rather than a timed routine: explosions cycle with every impact, and this costs
  // no allocation per use.
  float age_ = 0.0f;
  bool flashing_ = false;
  std::vector<dl::ParticleSystem*> systems_;
};

}  // namespace game
