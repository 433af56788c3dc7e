/*
 * Shows that the player was hurt with a screen flash and an indicator pointing at the source. hurt
 * starts the flash alone; hurtFrom starts both and places the indicator. Each effect has its own
 * remaining time, which onFrame runs down and the paint methods turn into opacity, so a new hit
 * starts the effect over.
 */
#include "game/match/HurtFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

DL_REGISTER_COMPONENT(HurtFeedback, dl::Behaviour) {
  t.field("flash", &HurtFeedback::flash);
  t.field("indicator", &HurtFeedback::indicator);
  t.field("flashTime", &HurtFeedback::flashTime);
  t.field("flashColor", &HurtFeedback::flashColor);
  t.field("indicatorTime", &HurtFeedback::indicatorTime);
  t.field("indicatorRadius", &HurtFeedback::indicatorRadius);
  t.field("indicatorColor", &HurtFeedback::indicatorColor);
}

void HurtFeedback::onCreate() {
  ins = this;
  paintFlash();
  paintIndicator();
}

void HurtFeedback::onEnable() {
  ins = this;
}

void HurtFeedback::onDestroy() {
  // Left alone if another instance has taken ins over since.
  if (ins == this) ins = nullptr;
}

float HurtFeedback::bearing(const dl::Vec3& source, const dl::Vec3& at, const dl::Transform& view) {
  const dl::Vec3 local = view.inverseTransformDirection(source - at);
  if (std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f) return 0.0f;  // straight above or below
  // Degrees from the view's z axis towards its x axis: a source along z gives 0, one along x gives
  // 90, one opposite z gives 180.
  return glm::degrees(std::atan2(local.x, local.z));
}

void HurtFeedback::hurt() {
  flashLeft_ = flashTime;
  paintFlash();
}

void HurtFeedback::hurtFrom(const dl::Vec3& source, const dl::Vec3& at, const dl::Transform& view) {
  hurt();
  bearing_ = bearing(source, at, view);
  indicatorLeft_ = indicatorTime;
  if (indicator) {
    // Screen up is ahead, right is right; the dot sits on a circle round the crosshair.
    const float r = glm::radians(bearing_);
    auto* rect = indicator->object().getComponent<dl::RectTransform>();
    // Set only here, so the indicator does not follow the view if it turns later. With radius 100,
    // a bearing of 90 gives (100, 0).
    if (rect) rect->setAnchoredPosition({indicatorRadius * std::sin(r), indicatorRadius * std::cos(r)});
  }
  paintIndicator();
}

void HurtFeedback::onFrame() {
  if (flashLeft_ <= 0.0f && indicatorLeft_ <= 0.0f) return;
  // Scaled time, like the hurt itself: a paused match holds its feedback.
  const float dt = time().dt();
  if (flashLeft_ > 0.0f) {
    // Stopping at exactly 0 makes the repaint below the one that turns the image off.
    flashLeft_ = std::max(flashLeft_ - dt, 0.0f);
    paintFlash();
  }
  if (indicatorLeft_ > 0.0f) {
    indicatorLeft_ = std::max(indicatorLeft_ - dt, 0.0f);
    paintIndicator();
  }
}

void HurtFeedback::paintFlash() {
  if (!flash) return;
  const float strength = flashTime > 0.0f ? flashLeft_ / flashTime : 0.0f;
  flash->color = flashColor * dl::Color(1.0f, 1.0f, 1.0f, strength);
  flash->setEnabled(strength > 0.0f);
}

void HurtFeedback::paintIndicator() {
  if (!indicator) return;
  // Full strength for the first half, then a fade.
  const float half = indicatorTime * 0.5f;
  // With indicatorTime 1, half is 0.5: 0.8 left is held at 1, and 0.25 left gives 0.5.
  const float strength = indicatorLeft_ <= 0.0f ? 0.0f
                         : half > 0.0f          ? std::min(indicatorLeft_ / half, 1.0f)
                                                : 1.0f;
  indicator->color = indicatorColor * dl::Color(1.0f, 1.0f, 1.0f, strength);
  indicator->setEnabled(strength > 0.0f);
}

}  // namespace game
