#pragma once
// Log-out confirmation for channels with an account.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class LogoutPanel : public BasePanel {
  DL_COMPONENT(LogoutPanel)
 public:
  dl::Button* yesBtn = nullptr;
  dl::Button* noBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
};

}  // namespace game
