#pragma once
// Soldiers in the current mission, for the whole process. The mission spawner sets it
// (`SpawEnemyMission::totalEnemy` is its name for it) and the soldiers read it for their kill
// text, from the library below the spawner's.

namespace game {

struct MissionTally {
  static inline int totalEnemy = 6;
};

}  // namespace game
