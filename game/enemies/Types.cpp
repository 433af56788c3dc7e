#include "game/enemies/Types.h"

#include "game/enemies/AI.h"

namespace game {

void registerEnemyTypes() {
  AI::staticType();
}

}  // namespace game
