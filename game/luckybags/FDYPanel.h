#pragma once
// The lucky-bag rain the host's "Lucky bag rain" push opens: a start view, then 20 seconds of
// falling bags; tapping enough of them asks for a video that pays a random prize. The game
// behind stands still while it is shown.
#include <functional>

#include "engine/core/Routine.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class SceneObject;
class World;
}  // namespace dl

namespace game {

class RainAnime;

class FDYPanel : public BasePanel {
  DL_COMPONENT(FDYPanel)
 public:
  RainAnime* rainAnime = nullptr;
  dl::SceneObject* fdItem = nullptr;  // child 0 is the animated picture
  dl::Button* closeBtn = nullptr;
  dl::Button* openBtn = nullptr;
  dl::Button* formBtn = nullptr;
  dl::SceneObject* OpenForm = nullptr;  // the start view
  dl::SceneObject* FDYForm = nullptr;   // the rain view
  int btnNum = 0;                       // bags tapped
  int btnMax = 5;                       // bags needed; drawn anew on set-up
  int closeBtnTime = 5;                 // seconds before the close button comes

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void OnBtnClick();
  void onDele();
  // Pays a random prize and shows it; the panel is gone by then.
  static void GetReward(dl::World& world);

  dl::Routine showBtns();
  dl::Routine ShowItem();

 private:
  void startRain();
};

}  // namespace game
