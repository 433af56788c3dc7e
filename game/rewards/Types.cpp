#include "game/rewards/Types.h"

#include "game/rewards/BrawnPanel.h"
#include "game/rewards/DayButton.h"
#include "game/rewards/SignPanel.h"
#include "game/rewards/UnlockPanel.h"

namespace game {

void registerRewardTypes() {
  BrawnPanel::staticType();
  SignPanel::staticType();
  DayButton::staticType();
  UnlockPanel::staticType();
}

}  // namespace game
