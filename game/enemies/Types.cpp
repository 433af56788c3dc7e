/*
 * Asks each enemy component and the enemy bullet for its static type, so one call covers the five.
 */
#include "game/enemies/Types.h"

#include "game/enemies/AI.h"
#include "game/enemies/AIBigBoss.h"
#include "game/enemies/AITerroist.h"
#include "game/enemies/AIZombie.h"
#include "game/enemies/BulletEnemy.h"

namespace game {

void registerEnemyTypes() {
  AI::staticType();
  AIBigBoss::staticType();
  BulletEnemy::staticType();
  AITerroist::staticType();
  AIZombie::staticType();
}

}  // namespace game
