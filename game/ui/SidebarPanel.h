#pragma once
// An offer to open the host's side bar.
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class SidebarPanel : public BasePanel {
  DL_COMPONENT(SidebarPanel)
 public:
  dl::Button* okBtm = nullptr;
  dl::Button* closeBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
};

}  // namespace game
