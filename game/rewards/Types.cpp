/*
 * Calls staticType() on the eight reward classes in one place, so a caller can set up their types
 * through one function without including any of the panel headers itself.
 */
#include "game/rewards/Types.h"

#include "game/rewards/BrawnPanel.h"
#include "game/rewards/DayButton.h"
#include "game/rewards/GetCoinsPanel.h"
#include "game/rewards/MsgPanel.h"
#include "game/rewards/PackPanel.h"
#include "game/rewards/SignPanel.h"
#include "game/rewards/TipsPanel.h"
#include "game/rewards/UnlockPanel.h"

namespace game {

void registerRewardTypes() {
  TipsPanel::staticType();
  MsgPanel::staticType();
  GetCoinsPanel::staticType();
  BrawnPanel::staticType();
  SignPanel::staticType();
  DayButton::staticType();
  UnlockPanel::staticType();
  PackPanel::staticType();
}

}  // namespace game
