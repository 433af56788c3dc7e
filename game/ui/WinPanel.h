#pragma once
// Shown when a mission is won: raises the panel layer's level progress, stops time and offers
// the next level, another go at this one, or the way home.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class WinPanel : public BasePanel {
  DL_COMPONENT(WinPanel)
 public:
  dl::Button* nextBtn = nullptr;
  dl::Button* restartBtn = nullptr;
  dl::Button* homeBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Next();
  void Restart();
  void GoHome();
};

}  // namespace game
