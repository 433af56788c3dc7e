/*
 * Registers the engine's UI types, then the game's; dl::registerUiTypes and the unqualified
 * registerUiTypes are two different functions.
 */
#include "game/GameTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/flow/Types.h"
#include "game/host/Types.h"
#include "game/match/Types.h"
#include "game/ui/Types.h"
#include "game/weapons/Types.h"

namespace game {

void registerGameTypes() {
  dl::registerUiTypes();
  registerUiTypes();
  registerHostTypes();
  registerMatchTypes();
  registerWeaponTypes();
  registerFlowTypes();
}

}  // namespace game
