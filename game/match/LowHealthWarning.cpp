#include "game/match/LowHealthWarning.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/match/CNController.h"

namespace game {

DL_REGISTER_COMPONENT(LowHealthWarning, dl::Behaviour) {
  t.field("edge", &LowHealthWarning::edge);
  t.field("audioSource", &LowHealthWarning::audioSource);
  t.field("heartbeatSound", &LowHealthWarning::heartbeatSound);
  t.field("threshold", &LowHealthWarning::threshold);
  t.field("beatInterval", &LowHealthWarning::beatInterval);
  t.field("edgeColor", &LowHealthWarning::edgeColor);
  t.field("restStrength", &LowHealthWarning::restStrength);
}

int LowHealthWarning::limitFor(int maxHp) const {
  // Whole hit points: 0.3f x 800 is a hair over 240 in floats, and 240 must not warn.
  return static_cast<int>(std::lround(static_cast<double>(threshold) * maxHp));
}

void LowHealthWarning::onCreate() {
  if (!audioSource) audioSource = getComponent<dl::AudioSource>();
  paint();
}

void LowHealthWarning::onDisable() {
  stop();
}

void LowHealthWarning::onFrame() {
  const CNController* player = CNController::ins.get();
  const bool low = player && player->hp > 0 && player->hp < limitFor(player->HP);
  if (!low) {
    if (on_) stop();
    return;
  }
  if (!on_) {
    on_ = true;
    beat();  // the first beat with the first warned frame
  } else {
    // Scaled time: a paused match holds the pulse and the beat, as it holds the fight.
    sinceBeat_ += time().dt();
    if (beatInterval > 0.0f && sinceBeat_ >= beatInterval) {
      sinceBeat_ = std::fmod(sinceBeat_, beatInterval);
      beat();
    }
  }
  paint();
}

void LowHealthWarning::beat() {
  sinceBeat_ = 0.0f;
  ++beats_;
  if (audioSource && audioSource->isActiveAndEnabled() && !heartbeatSound.empty())
    audioSource->playOneShot(heartbeatSound, 1.0f);
}

void LowHealthWarning::stop() {
  on_ = false;
  sinceBeat_ = 0.0f;
  if (audioSource && audioSource->isActiveAndEnabled()) audioSource->stop();
  paint();
}

float LowHealthWarning::strength() const {
  if (!on_) return 0.0f;
  // Full at the beat, easing down to the rest level over the first half of the interval.
  const float half = beatInterval * 0.5f;
  const float k = half > 0.0f ? std::clamp(sinceBeat_ / half, 0.0f, 1.0f) : 1.0f;
  const float fall = (1.0f - k) * (1.0f - k);
  return restStrength + (1.0f - restStrength) * fall;
}

void LowHealthWarning::paint() {
  if (!edge) return;
  const float s = strength();
  edge->color = edgeColor * dl::Color(1.0f, 1.0f, 1.0f, s);
  edge->setEnabled(s > 0.0f);
}

}  // namespace game
