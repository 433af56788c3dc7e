/*
 * Enabling puts the listener at the back of the audio system's list and disabling takes it out;
 * without a system neither does anything.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace dl {

DL_REGISTER_COMPONENT(AudioListener, Behaviour) {}

void AudioListener::onEnable() {
  if (AudioSystem* audio = world().service<AudioSystem>()) audio->addListener(*this);
}

void AudioListener::onDisable() {
  if (AudioSystem* audio = world().service<AudioSystem>()) audio->removeListener(*this);
}

}  // namespace dl
