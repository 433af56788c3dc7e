/*
 * Asks each rules component for its static type, so one call covers all three.
 */
#include "game/rules/Types.h"

#include "game/rules/GameLost.h"
#include "game/rules/SpawEnemy.h"
#include "game/rules/SpawEnemyMission.h"

namespace game {

void registerRulesTypes() {
  SpawEnemyMission::staticType();
  GameLost::staticType();
  SpawEnemy::staticType();
}

}  // namespace game
