#pragma once
// A sound emitter on a scene object. It plays its own clip (play, with loop, pause, seek) and
// any number of one-shots layered on top, all through the world's AudioSystem. With a spatial
// blend above 0 the sounds come from the object's position and fade with distance.
// Turning the source off (disable, deactivate, destroy) stops everything it plays.
#include <string>

#include "engine/audio/Rolloff.h"
#include "engine/core/Component.h"

namespace dl {

class AudioClip;

class AudioSource : public Behaviour {
  DL_COMPONENT(AudioSource)
 public:
  std::string clip;           // resource path of the source's own clip ("Sounds/Pistol")
  bool playOnAwake = true;    // play `clip` each time the source is turned on
  bool loop = false;          // the own clip only; one-shots never loop
  bool mute = false;          // plays on, silently
  float volume = 1.0f;        // 0..1
  float pitch = 1.0f;         // playback speed
  float spatialBlend = 0.0f;  // 0 = 2D (at the listener), 1 = 3D at the object
  float minDistance = 1.0f;   // full volume within this distance
  float maxDistance = 500.0f;
  Rolloff rolloffMode = Rolloff::Inverse;

  // Starts the own clip from the beginning (or from setTime), replacing its previous play.
  // Ignored, with a log line, while the source is off.
  void play();
  // Layers a clip on top at volume x volumeScale; it keeps the source's position and pitch.
  void playOneShot(const std::string& clipPath, float volumeScale = 1.0f);
  void playOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  // Stops the own clip and every one-shot.
  void stop();
  void pause();
  void unPause();
  // True while the own clip or a one-shot plays (not while paused).
  bool isPlaying() const;
  // Position in the own clip, seconds. Set before play() to start there.
  float time() const;
  void setTime(float seconds);
  // The clip `clip` names, through the audio system (nullptr if none, missing or no system).
  const AudioClip* loadedClip() const;
  void setClip(const AudioClip* c);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float startAt_ = 0.0f;  // seek given while not playing
};

}  // namespace dl
