#include "game/match/DeActive.h"

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace game {

DL_REGISTER_COMPONENT(DeActive, dl::Behaviour) {
  t.field("LifeTime", &DeActive::LifeTime);
  t.field("l", &DeActive::l);
}

void DeActive::onCreate() {
  if (!l) l = getComponent<dl::Light>();
  // Children are not active yet while this object turns on, so inactive ones count too.
  object().getComponentsInChildren<dl::ParticleSystem>(systems_, true);
}

void DeActive::onEnable() {
  for (dl::ParticleSystem* ps : systems_) {
    ps->clear();
    ps->simulate(ps->duration, true);
    ps->play();
  }
  if (l) l->setEnabled(true);
  startRoutine(flashAndPutAway());
}

dl::Routine DeActive::flashAndPutAway() {
  co_await dl::waitSeconds(kFlash);
  if (l) l->setEnabled(false);
  co_await dl::waitSeconds(LifeTime);
  object().setActive(false);
}

}  // namespace game
