#pragma once
// A skin unlocked by a watched video; its button asks the unlocking shop for it.
#include "game/shops/StateItem.h"

namespace dl {
class Button;
}

namespace game {

class UnlockSkinItem : public StateItem {
  DL_COMPONENT(UnlockSkinItem)
 public:
  dl::Button* unlockBtn = nullptr;
  dl::Button* unlockedBtn = nullptr;

  // 0: unlock shown; 1: unlocked shown; anything else changes nothing.
  void UpdateState(int state) override;
  void UnLock();

 protected:
  void onStart() override;
};

}  // namespace game
