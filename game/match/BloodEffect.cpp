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
  remaining_ = kLifeTime;
}

void BloodEffect::onFrame() {
  remaining_ -= time().dt();
  if (remaining_ <= 0.0f) object().setActive(false);
}

}  // namespace game
