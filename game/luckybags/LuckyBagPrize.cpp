/*
 * Serves both lucky-bag panels with the prize draw, the video request, the late close button and
 * the picture's pop and swing. Animations come in pairs: the Hide function activates the object at
 * scale 0, and its partner later brings it to full size. The tweens are set with setUpdate(true)
 * and RealTicker reads unscaled time, so they go on while the panels hold the time scale at 0.
 */
#include "game/luckybags/LuckyBagPrize.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/host/ClientIde.h"

namespace game {

Prize DrawLuckyBagPrize() {
  return LadderPrize(dl::Random::range(0, kLuckyBagPrizeRows - 1));
}

void RequestLuckyBagVideo(dl::World& world, const std::string& tag, LuckyBagReward reward) {
  dl::log::info("{}", kLuckyBagVideoLine);
  // The world outlives the receiver that keeps this handler; the panel may not.
  dl::World* w = &world;
  ClientIdeSystem::Control(ClientIde::Video, tag, false, BoolHandler([w, reward](bool watched) {
                             // A video not watched to the end pays nothing and leaves the handler
                             // here.
                             if (!watched) return;
                             dl::log::info("获得道具");
                             reward(*w);
                           }));
}

void HideCloseButton(dl::SceneObject* button) {
  if (!button) return;
  button->setActive(true);
  button->transform().setLocalScale(dl::Vec3(0.0f));
}

void BounceInCloseButton(dl::Tweens* tweens, dl::SceneObject* button, float seconds) {
  if (!button) return;
  // With no tween service the button must still appear, or it would stay at scale 0 and the panel
  // could not be closed with it.
  if (!tweens) {
    button->transform().setLocalScale(dl::Vec3(1.0f));
    return;
  }
  tweens->scale(*button, 1.0f, seconds).ease(dl::Ease::OutBounce).setUpdate(true);
}

void HidePicture(dl::SceneObject* item) {
  if (!item) return;
  item->setActive(true);
  if (item->transform().childCount() > 0) item->transform().child(0)->setLocalScale(dl::Vec3(0.0f));
}

void AnimatePicture(dl::Tweens* tweens, dl::SceneObject* item) {
  if (!item || item->transform().childCount() == 0) return;
  dl::SceneObject& picture = item->transform().child(0)->object();
  if (!tweens) {
    picture.transform().setLocalScale(dl::Vec3(1.0f));
    return;
  }
  // A swing left from an earlier showing would otherwise go on alongside the new pop.
  tweens->killTweensOf(picture);
  // The swing is endless, which a sequence would play only once: it starts when the pop ends.
  dl::Tweens* tw = tweens;
  dl::SceneObject* target = &picture;
  tw->scale(picture, 1.0f, 0.3f).ease(dl::Ease::InOutBack).setUpdate(true).onComplete([tw, target] {
    tw->localRotate(*target, dl::Vec3(0.0f, 0.0f, 20.0f), 0.3f)
        .ease(dl::Ease::Linear)
        .loops(-1, dl::LoopType::Yoyo)
        .setUpdate(true);
  });
}

RealTicker::RealTicker(const dl::World& world, double period)
    : world_(world), period_(period), due_(world.time().unscaledTime) {}

dl::WaitRealSeconds RealTicker::next() {
  const double now = world_.time().unscaledTime;
  // With a period of 0.1 started at 10.0, the first wait aims at 10.1. If the frame wakes at
  // 10.13, the next aims at 10.2 and lasts 0.07. If that one wakes only at 10.5, the new due time
  // of 10.3 has passed, so it moves to 10.5, the wait is zero and later ticks count from there.
  due_ += period_;
  if (due_ < now) due_ = now;  // a long stall is not made up in a burst
  return dl::waitRealSeconds(static_cast<float>(due_ - now));
}

}  // namespace game
