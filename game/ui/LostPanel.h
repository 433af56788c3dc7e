#pragma once
// Shown when the player dies, the mission time runs out or the player enters a loss volume:
// stops time and offers another go or the way home.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class LostPanel : public BasePanel {
  DL_COMPONENT(LostPanel)
 public:
  dl::Button* restartBtn = nullptr;
  dl::Button* homeBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Restart();
  void GoHome();
};

}  // namespace game
