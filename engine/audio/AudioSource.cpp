/*
 * Forwards the source's calls to the world's audio system, looked up afresh on each call, so a
 * source without one stays silent. The voices live in the system, which finds them by the source's
 * address; the source itself keeps only its settings and a pending start time. Enabling may start
 * the own clip, and disabling stops whatever the source plays.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace dl {

DL_REGISTER_COMPONENT(AudioSource, Behaviour) {
  t.field("clip", &AudioSource::clip);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("loop", &AudioSource::loop);
  t.field("mute", &AudioSource::mute);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.field("rolloffMode", &AudioSource::rolloffMode);
  t.message("play", &AudioSource::play);
  t.message("stop", &AudioSource::stop);
  t.message("pause", &AudioSource::pause);
  t.message("unPause", &AudioSource::unPause);
}

void AudioSource::play() {
  AudioSystem* audio = world().service<AudioSystem>();
  if (!audio) return;
  if (!isActiveAndEnabled()) {
    log::warn("audio source on '{}' is off; play ignored", object().path());
    return;
  }
  // The pending seek serves one play: it is cleared before the clip loads, so a missing clip uses
  // it up too, while a play ignored above keeps it.
  const float at = startAt_;
  startAt_ = 0.0f;
  audio->playFromSource(*this, audio->loadClip(clip), false, 1.0f, at);
}

void AudioSource::playOneShot(const std::string& clipPath, float volumeScale) {
  AudioSystem* audio = world().service<AudioSystem>();
  if (!audio) return;
  playOneShot(audio->loadClip(clipPath), volumeScale);
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
  AudioSystem* audio = world().service<AudioSystem>();
  if (!audio || !c) return;
  if (!isActiveAndEnabled()) {
    log::warn("audio source on '{}' is off; one-shot '{}' ignored", object().path(), c->path());
    return;
  }
  audio->playFromSource(*this, c, true, volumeScale, 0.0f);
}

void AudioSource::stop() {
  startAt_ = 0.0f;
  if (AudioSystem* audio = world().service<AudioSystem>()) audio->stopSource(*this);
}

void AudioSource::pause() {
  if (AudioSystem* audio = world().service<AudioSystem>()) audio->pauseSource(*this);
}

void AudioSource::unPause() {
  if (AudioSystem* audio = world().service<AudioSystem>()) audio->resumeSource(*this);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* audio = world().service<AudioSystem>();
  return audio && audio->sourcePlaying(*this);
}

float AudioSource::time() const {
  const AudioSystem* audio = world().service<AudioSystem>();
  // A paused own clip still has a voice, so its real position is given; without a voice the answer
  // is where the next play will begin.
  if (audio && audio->mainVoice(*this) >= 0) return audio->sourceTime(*this);
  return startAt_;
}

void AudioSource::setTime(float seconds) {
  AudioSystem* audio = world().service<AudioSystem>();
  // The time is kept for the next play only when no own clip could be moved.
  if (!audio || !audio->seekSource(*this, seconds)) startAt_ = seconds < 0.0f ? 0.0f : seconds;
}

const AudioClip* AudioSource::loadedClip() const {
  AudioSystem* audio = world().service<AudioSystem>();
  return audio ? audio->loadClip(clip) : nullptr;
}

void AudioSource::setClip(const AudioClip* c) {
  // Only the path is kept, so a later play looks the clip up by name; a voice already playing is
  // not touched.
  clip = c ? c->path() : std::string();
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
  stop();
}

}  // namespace dl
