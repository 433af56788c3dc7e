/*
 * Turns a confirmed hit into a fading set of tick images and a sound. confirmHit filters by tag
 * and reaches the marker through ins; show restarts the countdown in left_, and onFrame runs it
 * down and repaints through paint.
 */
#include "game/match/HitMarker.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/base/Tags.h"

namespace game {

DL_REGISTER_COMPONENT(HitMarker, dl::Behaviour) {
  t.field("showTime", &HitMarker::showTime);
  t.field("color", &HitMarker::color);
  t.field("hitSound", &HitMarker::hitSound);
  t.field("audioSource", &HitMarker::audioSource);
  t.field("shown", &HitMarker::shown);
  t.message("show", &HitMarker::show);
}

void HitMarker::onCreate() {
  if (!audioSource) audioSource = getComponent<dl::AudioSource>();
  object().getComponentsInChildren<dl::Image>(ticks_, true);
  ins = this;
  paint(0.0f);
}

void HitMarker::onEnable() {
  ins = this;
}

void HitMarker::onDestroy() {
  // A newer marker may have taken ins over, and must keep it.
  if (ins == this) ins = nullptr;
}

bool HitMarker::isEnemy(const dl::SceneObject& o) {
  for (const dl::Transform* t = &o.transform(); t; t = t->parent()) {
    const std::string& tag = t->object().tag();
    // An enemy tag must begin with kEnemy, while kBoss may stand anywhere in the tag.
    if (tag.starts_with(tags::kEnemy) || tag.find(tags::kBoss) != std::string::npos) return true;
  }
  return false;
}

void HitMarker::confirmHit(const dl::SceneObject& target) {
  if (ins && ins->object().activeInHierarchy() && isEnemy(target)) ins->show();
}

void HitMarker::show() {
  ++shown;
  left_ = showTime;
  paint(1.0f);
  if (audioSource && !hitSound.empty()) audioSource->playOneShot(hitSound, 1.0f);
}

void HitMarker::onFrame() {
  if (left_ <= 0.0f) return;
  // Scaled time: a paused match holds the marker with everything else instead of letting it
  // run out under the pause panel.
  left_ -= time().dt();
  // With 0.05 of 0.2 seconds left the strength is 0.25. The last step is held at 0, which hides
  // the ticks.
  paint(showTime > 0.0f ? std::max(left_, 0.0f) / showTime : 0.0f);
}

void HitMarker::paint(float strength) {
  for (dl::Image* tick : ticks_) {
    tick->color = color * dl::Color(1.0f, 1.0f, 1.0f, strength);
    tick->setEnabled(strength > 0.0f);
  }
}

}  // namespace game
