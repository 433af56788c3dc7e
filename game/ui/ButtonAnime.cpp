/*
 * Tweens a button between its resting scale and Rate times that scale. The resting scale is
 * captured once, and each target is computed from it, so repeated enter and press events do not
 * compound: 1.0 grows to 1.15 and stays there.
 */
#include "game/ui/ButtonAnime.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace game {

DL_REGISTER_COMPONENT(ButtonAnime, dl::Behaviour) {
  t.field("Rate", &ButtonAnime::Rate);
  t.field("btnTime", &ButtonAnime::btnTime);
  t.field("BaseScale", &ButtonAnime::BaseScale);
}

void ButtonAnime::onStart() {
  if (captured_) return;
  BaseScale = transform().localScale();
  captured_ = true;
}

void ButtonAnime::grow() {
  // A pointer event may come before the first frame, so the capture is forced here; captured_
  // makes later calls harmless.
  onStart();
  scaleTo(BaseScale * Rate);
}

void ButtonAnime::shrink() {
  onStart();
  scaleTo(BaseScale);
}

void ButtonAnime::scaleTo(const dl::Vec3& scale) {
  dl::Tweens* tw = world().service<dl::Tweens>();
  if (!tw) {
    transform().setLocalScale(scale);
    return;
  }
  // The newest change wins; an older one left running would fight it.
  tween_.kill();
  tween_ = tw->scale(object(), scale, btnTime).ease(dl::Ease::OutBounce).setUpdate(true);
}

}  // namespace game
