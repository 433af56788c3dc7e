#pragma once
// Opened by the overlay's pause button: stops time and offers to resume, restart or go home.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class PausePanel : public BasePanel {
  DL_COMPONENT(PausePanel)
 public:
  dl::Button* restartBtn = nullptr;
  dl::Button* homeBtn = nullptr;
  dl::Button* resumeBtn = nullptr;
  dl::Button* controlsBtn = nullptr;  // opens the controls screen
  dl::Button* displayBtn = nullptr;   // opens the display screen

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Resume();
  void Restart();
  void GoHome();
};

}  // namespace game
