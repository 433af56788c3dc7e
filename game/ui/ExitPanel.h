#pragma once
// Quit confirmation; on channels that ask for none, showing it quits at once.
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class ExitPanel : public BasePanel {
  DL_COMPONENT(ExitPanel)
 public:
  dl::Button* yesBtn = nullptr;
  dl::Button* noBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void ExitGame();
};

}  // namespace game
