#pragma once
// One-shot match sounds on the object "AudioEffect": pickups and level-ups.
#include <string>

#include "engine/core/Component.h"

namespace dl {
class AudioSource;
}

namespace game {

class AudioEffect : public dl::Behaviour {
  DL_COMPONENT(AudioEffect)
 public:
  std::string clipItem;
  std::string nextLevel;
  std::string clipM4;  // held, never played
  dl::AudioSource* audioSource = nullptr;

  void playItemSound();
  void playNextLevel();

 protected:
  void onCreate() override;

 private:
  void playClip(const std::string& clip);
};

}  // namespace game
