#pragma once
// A one-message pop-up with an OK button; callers show it, then set its text.
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class MsgPanel : public BasePanel {
  DL_COMPONENT(MsgPanel)
 public:
  dl::Text* message = nullptr;
  dl::Button* okBtm = nullptr;

  void Init() override;
  void ShowPanel() override;
};

}  // namespace game
