#include "game/enemies/Types.h"

#include "game/enemies/BulletEnemy.h"

namespace game {

void registerEnemyTypes() {
  BulletEnemy::staticType();
}

}  // namespace game
