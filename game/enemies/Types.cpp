#include "game/enemies/Types.h"

#include "game/enemies/AI.h"
#include "game/enemies/BulletEnemy.h"

namespace game {

void registerEnemyTypes() {
  AI::staticType();
  BulletEnemy::staticType();
}

}  // namespace game
