#pragma once
// A pooled hit effect (blood, smoke): every activation restarts its particles and puts it
// away again 1.2 seconds later.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace dl {
class ParticleSystem;
}

namespace game {

class BloodEffect : public dl::Behaviour {
  DL_COMPONENT(BloodEffect)
 public:
  static constexpr float kLifeTime = 1.2f;

  dl::Routine putAway();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onStart() override;

 private:
  std::vector<dl::ParticleSystem*> systems_;
};

}  // namespace game
