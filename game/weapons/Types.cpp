#include "game/weapons/Types.h"

namespace game {

void registerWeaponTypes() {}

}  // namespace game
