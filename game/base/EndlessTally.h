#pragma once
// The endless waves' counts, for the whole process. The endless spawner owns them
// (`SpawEnemy::totalEnemy`, `SpawEnemy::numEnemyActived`, ... are its names for them) and the
// terrorists, zombies and the boss read and free them from the library below the spawner's.

namespace game {

struct EndlessTally {
  static inline int totalEnemy = 10;        // kills that complete the current level
  static inline int numEnemyActived = 0;    // regular enemies alive
  static inline int numEnemyCanActive = 3;  // cap on the above
  static inline int numItem = 0;            // pickups still to drop this level
  static inline int numItemPerLevel = 0;    // pickup quota of the level
};

}  // namespace game
