#pragma once
// The endless waves: level after level of pooled terrorists and zombies, one every nine seconds
// of the device clock at a random node, a few alive at once, the boss on some levels, and
// ammunition and first aid dropped while a level runs. It sits on the object "SpawEnemy"; the
// enemies raise the level through it by name, and the in-match pause and continue call it there.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/base/EndlessTally.h"

namespace dl {
class SceneObject;
class Transform;
}  // namespace dl

namespace game {

class SpawEnemy : public dl::Behaviour {
  DL_COMPONENT(SpawEnemy)
 public:
  // Kills that complete the level (its regular enemies, plus the boss on boss levels); the
  // enemies read it for their kill text.
  static inline int& totalEnemy = EndlessTally::totalEnemy;
  dl::Transform* nodesPos = nullptr;  // its children are the spawn and drop nodes; found on the first frame
  int numCanActiveValueDefaut = 2;    // kept for the scenes that set it; nothing reads it
  int time = 0;                       // whole device-clock seconds since the last spawn attempt
  int timeItem = 0;                   // whole device-clock seconds since the last drop
  int timeInterval = 10;              // seconds before the next drop
  int numEnemy = 0;                   // regular enemies of this level still to come
  // Upper bounds (exclusive) of the pickup bands for a roll of 0..100: pistol, guns 1..5,
  // grenades, first aid; a roll at or above the last but one bound is no band and rolls again.
  std::vector<int> arrPecent{15, 25, 35, 45, 55, 65, 75, 85, 100};
  std::string itemPistol;                              // band 0
  std::string itemM4a1Panadin;                         // band 1 (gun 1)
  std::string itemM4a1Beast;                           // band 2 (gun 2)
  std::string itemM4a1DK;                              // band 3 (gun 3)
  std::string item2Gun;                                // band 4 (gun 4)
  std::string itemShotGun;                             // band 5 (gun 5)
  std::string itemGrenade;                             // band 6: always rolls again, so never dropped
  std::string itemBlood;                               // band 7 (first aid)
  static inline int& numItem = EndlessTally::numItem;  // drops left this level
  static inline int& numItemPerLevel = EndlessTally::numItemPerLevel;      // the level's drop quota
  static inline int& numEnemyActived = EndlessTally::numEnemyActived;      // regular enemies out
  static inline int& numEnemyCanActive = EndlessTally::numEnemyCanActive;  // cap on the above
  dl::SceneObject* bigBoss = nullptr;  // set in the scene, else the object tagged "BigBoss"
  dl::Vec3 pos0Bigboss{0.0f};          // the boss's pose on the first frame, where boss levels put it back
  dl::Quat rotation0Bigboss = dl::kIdentityRotation;
  int lastSec = 0;  // second of the device clock's minute seen last
  bool isPause = false;

  // The level table, as rules of the level L: enemiesPerLevel x L + extraEnemy regular enemies,
  // L + extraItem drops, at most L / levelsPerActive + baseCanActive alive after a level-up
  // (firstCanActive on the first frame, whatever the level). The boss joins on the levels of
  // bossLevels and on every level from bossEveryLevelFrom on.
  int enemiesPerLevel = 2;
  int extraEnemy = 6;
  int extraItem = 5;
  int firstCanActive = 2;
  int levelsPerActive = 8;
  int baseCanActive = 2;
  std::vector<int> bossLevels{3, 6, 10};
  int bossEveryLevelFrom = 15;
  int spawnAfter = 8;  // a spawn once `time` is above this: every nine whole seconds
  // The wait before the next drop: itemIntervalBase + itemIntervalStep x (0..itemIntervalSteps).
  int itemIntervalBase = 10;
  int itemIntervalStep = 2;
  int itemIntervalSteps = 4;
  // A drop lands at its node + (i, dropHeight, j), i and j each from dropFrom to dropTo.
  int dropFrom = -2;
  int dropTo = 1;
  float dropHeight = 2.0f;
  float warningDelay = 4.0f;  // seconds from a boss level's start to the warning toast

  // Starts the next level. The enemies call it when the level's last kill has been cleared
  // away; the boss's death comes through eCheckTotalKilledEnemy.
  void levelUp();
  // The boss's death: raises the level `delayTime` seconds later if the kills are complete then.
  void checkTotalKilledEnemy(float delayTime);
  dl::Routine eCheckTotalKilledEnemy(float delayTime);
  dl::Routine showWarningBoss();
  // The in-match pause and continue buttons: the clock here is the device's, which runs on
  // while the game's time stands, so both re-read the second to leave the pause out.
  void pauseEvent();
  void continueEvent();

  // The pickup band of the next drop, re-rolled until the player can use it: 0 pistol, 1..5 an
  // owned gun, 7 first aid; -1 only if the table gives no usable band at all.
  int chooseBand() const;
  // The template a band drops.
  const std::string& itemOfBand(int band) const;
  bool isBossLevel(int level) const;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  int clockSecond() const;
  void clock();
  void spawn();
  void drop();
  dl::Transform* randomNode() const;
  void writeKillText(const char* chinesePrefix);
  void writeLevelText();

  static constexpr int kBands = 8;        // pickup bands with a template: 0..7
  static constexpr int kGrenadeBand = 6;  // held, never dropped

  dl::Ref<dl::SceneObject> boss_;  // bigBoss, reading null once destroyed
  bool usableItem_[kBands] = {};   // by band: its template loads
  bool warnedNoBand_ = false;
  bool warnedNoBoss_ = false;
};

}  // namespace game
