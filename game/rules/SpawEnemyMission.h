#pragma once
// The rules of one mission: how many soldiers the level sends and how fast, the countdown on
// the device clock, when the mission is won or lost, and what a first win pays and unlocks.
// It sits on the object "SpawEnemyMission"; dead soldiers report to it there by name.
#include <string>

#include "engine/core/Component.h"
#include "game/base/MissionTally.h"

namespace dl {
class SceneObject;
class Text;
class Transform;
}  // namespace dl

namespace game {

class SpawEnemyMission : public dl::Behaviour {
  DL_COMPONENT(SpawEnemyMission)
 public:
  std::string terror01;               // soldier template path, chosen 49 times in 100 (see chanceTerror02)
  std::string terror02;               // soldier template path, chosen 51 times in 100
  dl::Transform* nodesPos = nullptr;  // its children are the spawn nodes; found on the first frame
  int timePerMission = 420;           // seconds
  // Soldiers in the current mission and the kill count that wins it; the soldiers read it too.
  static inline int& totalEnemy = MissionTally::totalEnemy;
  int numEnemy = 6;           // still to be spawned
  float time = 0.0f;          // spawn timer, game seconds
  int timeCounter = 0;        // seconds left
  int numEnemyActived = 0;    // spawned and not yet reported dead
  int numEnemyCanActive = 3;  // cap on numEnemyActived; replaced on the first frame
  dl::Text* textTime = nullptr;
  int lastSec = 0;  // second of the device clock's minute seen last
  bool isPause = false;

  // The level table, as rules of the level L: L + extraEnemy soldiers, at most
  // L / levelsPerActive + baseCanActive alive, each with hpPerLevel x L more hit points.
  int extraEnemy = 5;
  int baseCanActive = 5;
  int levelsPerActive = 4;
  int hpPerLevel = 20;
  float spawnDelay = 6.0f;  // game seconds between two soldiers
  int chanceTerror02 = 51;  // in 100
  // A soldier appears at its node plus (spreadStep i, 0, spreadStep j), i and j drawn from
  // spreadFrom..spreadTo, so two soldiers on one node rarely stand inside each other.
  float spreadStep = 0.25f;
  int spreadFrom = -4;
  int spreadTo = 3;
  // A first win pays new level x (map + 1) x coinsPerLevel + seconds left / timeCoinsDivisor.
  int coinsPerLevel = 100;
  int timeCoinsDivisor = 2;
  float killTextDelay = 0.1f;  // seconds before the kill text is first written

  // A dead soldier's report, six seconds after its death: frees its slot, then tests for victory.
  void checkTotalKilledEnemy();
  // The in-match pause and continue buttons: the countdown runs on the device clock, which
  // does not stop with the game's time, so both re-read the second to leave the pause out.
  void pauseEvent();
  void continueEvent();

  dl::Routine updateTextEnemy();
  dl::Routine effectRewardCoins();

  // The coins a first win pays at the level already raised.
  int rewardCoins() const;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  int clockSecond() const;
  void countdown();
  void showTime();
  void spawn();
  const std::string* pickTemplate();
  void victory();

  bool usable_[2] = {false, false};  // terror01, terror02 load
  bool warnedNoClock_ = false;
  bool warnedNoSpawn_ = false;
};

}  // namespace game
