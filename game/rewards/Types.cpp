#include "game/rewards/Types.h"

#include "game/rewards/GetCoinsPanel.h"
#include "game/rewards/MsgPanel.h"
#include "game/rewards/TipsPanel.h"

namespace game {

void registerRewardTypes() {
  TipsPanel::staticType();
  MsgPanel::staticType();
  GetCoinsPanel::staticType();
}

}  // namespace game
