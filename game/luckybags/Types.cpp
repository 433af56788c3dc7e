#include "game/luckybags/Types.h"

namespace game {

void registerLuckyBagTypes() {}

}  // namespace game
