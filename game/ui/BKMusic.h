#pragma once
// The process-wide sound player: short sounds from resources, background music, chains of
// random voice lines, and switching all audio on or off.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace dl {
class AudioSource;
class SceneObject;
}  // namespace dl

namespace game {

class BKMusic : public dl::Behaviour {
  DL_COMPONENT(BKMusic)
 public:
  static inline BKMusic* instance = nullptr;
  static BKMusic* Instance() { return instance; }

  dl::AudioSource* bgmSource = nullptr;
  std::vector<dl::SceneObject*> BtnSources;  // objects holding the pre-placed sources
  std::vector<std::string> talkVoiceRes;     // clip names under "Sounds/"
  bool isStopVoice = false;

  void PlaySound(const std::string& res);
  void PlaySound(const std::string& res, float desTime);
  void PlaySound(int num);
  void PlayMusic(const std::string& res);
  void PlayVoice();
  void PlayVoice(const std::vector<std::string>& audioClips);
  void ClaerVoice();
  void StopSounds();
  void OpenSounds();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  dl::SceneObject& makeTempSound(const std::string& res);
  dl::Routine voiceChain(std::vector<std::string> clips);
};

// The short sounds the panels play.
namespace sounds {
inline constexpr const char* kButton = "Sounds/Button";  // every button press
inline constexpr const char* kWin = "Sounds/Win";
inline constexpr const char* kLost = "Sounds/Lost";
}  // namespace sounds

// A one-shot sound through the player; nothing while the process has none.
inline void PlayUiSound(const std::string& res) {
  if (BKMusic* music = BKMusic::Instance()) music->PlaySound(res);
}

}  // namespace game
