#pragma once
// The panel layer's hub: coins, stamina with its refill timer, play in either mode and the
// entries to the other panels. While live it runs the stamina refill every frame, and on the
// very first run it sets up stamina, its clock and the first level.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Image;
class Text;
}  // namespace dl

namespace game {

class ChannelObj;

class MainPanel : public BasePanel {
  DL_COMPONENT(MainPanel)
 public:
  dl::Text* coins = nullptr;
  dl::Text* brawns = nullptr;
  dl::Text* brawnsTime = nullptr;
  dl::Button* playOneBtn = nullptr;
  dl::Button* playTwoBtn = nullptr;
  dl::Button* privacyBtn = nullptr;
  dl::Button* moveBtn = nullptr;
  dl::Button* settingBtn = nullptr;
  dl::Button* coinsBtn = nullptr;
  dl::Button* brawnBtn = nullptr;
  dl::Button* signBtn = nullptr;
  dl::Button* shopBtn = nullptr;
  dl::Button* turnBtn = nullptr;
  dl::Button* packBtn = nullptr;
  dl::Button* girdBtn = nullptr;
  dl::Button* drawBtn = nullptr;
  dl::Button* debugBtn = nullptr;
  dl::Image* bgImg = nullptr;
  std::chrono::seconds timeSpan{0};
  std::vector<dl::SceneObject*> sceneEntrance;
  std::string firstValueName = "FirstTestValue";
  float bgFadeTime = 1.0f;  // seconds of the background's fade-in

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void ChangeCoins();
  void ChangeBrawn();
  void GetBrawn();

  // The two play buttons: the mode, then weapon selection behind the loading bar.
  void PlayMission();
  void PlayEndless();

  // The host's channel answers: the more-games and privacy buttons, and the entrances by position.
  void ApplyHostButtons(const ChannelObj& channel);
  void ApplyEntrances(const ChannelObj& channel);

 protected:
  void onFrame() override;

 private:
  void FirstRun();
  void Play(bool mission);
  // Opens a panel by class name; one that has no template yet opens nothing.
  void Open(const char* className);
};

}  // namespace game
