/*
 * Plays one of two clips through a single AudioSource. Both message handlers go through playClip,
 * which sets the source's clip before starting it, so the two sounds share one source.
 */
#include "game/match/AudioEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

DL_REGISTER_COMPONENT(AudioEffect, dl::Behaviour) {
  t.field("clipItem", &AudioEffect::clipItem);
  t.field("nextLevel", &AudioEffect::nextLevel);
  t.field("clipM4", &AudioEffect::clipM4);
  t.field("audioSource", &AudioEffect::audioSource);
  t.message("playItemSound", &AudioEffect::playItemSound);
  t.message("playNextLevel", &AudioEffect::playNextLevel);
}

void AudioEffect::onCreate() {
  // A source already assigned is kept; without either one, playClip does nothing.
  if (!audioSource) audioSource = getComponent<dl::AudioSource>();
}

void AudioEffect::playClip(const std::string& clip) {
  if (!audioSource) return;
  audioSource->clip = clip;
  audioSource->play();
}

void AudioEffect::playItemSound() {
  playClip(clipItem);
}

void AudioEffect::playNextLevel() {
  playClip(nextLevel);
}

}  // namespace game
