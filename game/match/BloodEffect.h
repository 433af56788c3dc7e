#pragma once
// A pooled hit effect (blood, smoke): every activation restarts its particles and puts it
// away again 1.2 seconds later.
#include <vector>

#include "engine/core/Component.h"

namespace dl {
class ParticleSystem;
}

namespace game {

class BloodEffect : public dl::Behaviour {
  DL_COMPONENT(BloodEffect)
 public:
  static constexpr float kLifeTime = 1.2f;

  float remaining() const { return remaining_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  // A countdown rather than a timed routine: effects cycle with every hit, and this costs no
  // allocation per use.
  float remaining_ = kLifeTime;
  std::vector<dl::ParticleSystem*> systems_;
};

}  // namespace game
