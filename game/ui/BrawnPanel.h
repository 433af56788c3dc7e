#pragma once
// The stamina offer: opened from the main panel, and wherever a level start finds no stamina.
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

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
};

}  // namespace game
