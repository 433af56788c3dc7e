#include "game/match/BloodEffect.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace game {

DL_REGISTER_COMPONENT(BloodEffect, dl::Behaviour) {}

void BloodEffect::onCreate() {
  // Children are not active yet while this object turns on, so inactive ones count too.
  object().getComponentsInChildren<dl::ParticleSystem>(systems_, true);
}

void BloodEffect::onEnable() {
  for (dl::ParticleSystem* ps : systems_) {
    ps->simulate(0.0f, true);
    ps->stop();
    ps->play();
  }
  startRoutine(putAway());
}

// The first frame starts it too; an effect placed in a scene goes away like a pooled one.
void BloodEffect::onStart() {
  startRoutine(putAway());
}

dl::Routine BloodEffect::putAway() {
  co_await dl::waitSeconds(kLifeTime);
  object().setActive(false);
}

}  // namespace game
