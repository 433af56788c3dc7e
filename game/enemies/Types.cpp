#include "game/enemies/Types.h"

namespace game {

void registerEnemyTypes() {}

}  // namespace game
