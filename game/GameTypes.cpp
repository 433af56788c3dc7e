/*
 * Gathers the type registration of the engine's UI and of each game folder into one call.
 */
#include "game/GameTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/base/Types.h"
#include "game/enemies/Types.h"
#include "game/flow/Types.h"
#include "game/host/Types.h"
#include "game/lottery/Types.h"
#include "game/luckybags/Types.h"
#include "game/match/Types.h"
#include "game/rewards/Types.h"
#include "game/rules/Types.h"
#include "game/shops/Types.h"
#include "game/ui/Types.h"
#include "game/weapons/Types.h"

namespace game {

void registerGameTypes() {
  dl::registerUiTypes();
  registerBaseTypes();
  registerHostTypes();
  registerMatchTypes();
  registerWeaponTypes();
  registerEnemyTypes();
  registerRulesTypes();
  // Unqualified, so this is the game's own function, not the dl one called first; both are needed.
  registerUiTypes();
  registerRewardTypes();
  registerShopTypes();
  registerLotteryTypes();
  registerLuckyBagTypes();
  registerFlowTypes();
}

}  // namespace game
