/*
 * Starts one looping tween on the button's local rotation, to 20 degrees about z and back; without
 * the tween service the button stays still.
 */
#include "game/ui/AdBtnAnime.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace game {

DL_REGISTER_COMPONENT(AdBtnAnime, dl::Behaviour) {
  t.field("fadeTime", &AdBtnAnime::fadeTime);
}

void AdBtnAnime::onStart() {
  dl::Tweens* tw = world().service<dl::Tweens>();
  if (!tw) return;
  tw->localRotate(object(), dl::Vec3(0.0f, 0.0f, 20.0f), fadeTime)
      .ease(dl::Ease::Linear)
      .loops(-1, dl::LoopType::Yoyo)
      .setUpdate(true);
}

}  // namespace game
