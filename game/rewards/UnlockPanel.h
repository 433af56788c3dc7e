#pragma once
// The level unlock offer: a watched video unlocks the next level of the level panel.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class UnlockPanel : public BasePanel {
  DL_COMPONENT(UnlockPanel)
 public:
  dl::Button* unLockBtn = nullptr;
  dl::Button* closeBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the "unLock" video; nothing is unlocked before it is watched.
  void UnLockLevel();
  // A watched video: one more level, the level panel's locks redrawn, this panel closed, the
  // toast. Static: the answer may come after the panel is gone, and it still unlocks then.
  static void Unlock();
};

}  // namespace game
