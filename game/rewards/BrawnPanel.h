#pragma once
// The stamina offer: a watched video grants stamina with no ceiling. Opened from the main panel,
// and wherever a level start finds no stamina.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class BrawnPanel : public BasePanel {
  DL_COMPONENT(BrawnPanel)
 public:
  dl::Button* noBtn = nullptr;
  dl::Button* freeBtn = nullptr;
  int rewardBrawns = 10;  // stamina per watched video

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the "Brawns" video; nothing is granted before it is watched.
  void GetBrawn();
  // A watched video: the stamina, the hub's label, the panel closed, the toast. Static because
  // the answer may come after the panel is gone, and it still pays then.
  static void Grant(int brawns);
};

}  // namespace game
