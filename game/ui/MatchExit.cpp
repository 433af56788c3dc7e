/*
 * Holds the steps for leaving a match that the result and pause panels share. A restart charges
 * stamina, stores the level's name and goes through a transit scene that reads it back; going home
 * skips the charge and the storing. Both end in Leave.
 */
#include "game/ui/MatchExit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/MatchOutcome.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/host/AdShow.h"
#include "game/ui/GamePanel.h"
#include "game/ui/LostPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinPanel.h"

namespace game {

// With 3 points left it stores 2 and returns true; at 0 it stores nothing and returns false, and
// the caller must then stay in the match scene.
bool MatchExit::TakeBrawn() {
  BrawnManager& store = BrawnManager::Instance();
  const int left = store.Brawns();
  if (left <= 0) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(std::string(kBrawnPanel));
    return false;
  }
  store.SetBrawns(left - 1);
  return true;
}

void MatchExit::StoreLevelScene(dl::World& world) {
  dl::PrefStore* prefs = world.service<dl::PrefStore>();
  if (!prefs) return;
  prefs->setString(std::string(PrefKeys::kLevelSceneName), world.activeSceneName());
  prefs->save();
}

// The result is empty both when there is no store and when no level has been saved yet, so callers
// cannot tell the two apart.
std::string MatchExit::StoredLevelScene(dl::World& world) {
  const dl::PrefStore* prefs = world.service<dl::PrefStore>();
  return prefs ? prefs->getString(std::string(PrefKeys::kLevelSceneName), "") : "";
}

void MatchExit::TellSpawners(dl::World& world, std::string_view message) {
  for (std::string_view name : {kMissionSpawner, kEndlessSpawner})
    if (dl::SceneObject* spawner = world.find(name))
      world.sendMessage(*spawner, message, {}, dl::SendOptions::DontRequireReceiver);
}

void MatchExit::Leave(dl::World& world, const std::string& scene) {
  MatchOutcome::begin();
  if (UIManager* ui = UIManager::Instance()) {
    ui->HidePanel<WinPanel>();
    ui->HidePanel<LostPanel>();
    ui->HidePanel<PausePanel>();
    ui->DropPanel<GamePanel>();
  }
  world.loadScene(scene);
}

void MatchExit::Restart(dl::World& world) {
  world.setTimeScale(1.0);
  if (!TakeBrawn()) return;
  // Has to run while the level is still the active scene, since that is the name it saves.
  StoreLevelScene(world);
  Leave(world, std::string(kLoadScene));
  AdShow::AdInGame();
}

void MatchExit::GoHome(dl::World& world) {
  world.setTimeScale(1.0);
  Leave(world, std::string(kLoadHomeScene));
  AdShow::AdHome();
}

}  // namespace game
