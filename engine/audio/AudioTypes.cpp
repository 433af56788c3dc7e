/*
 * Calling staticType() on both components ties their registration to this one function.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace dl {

void registerAudioTypes() {
  AudioSource::staticType();
  AudioListener::staticType();
}

}  // namespace dl
