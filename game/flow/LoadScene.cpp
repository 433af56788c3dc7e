#include "game/flow/LoadScene.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/economy/BrawnManager.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/MatchExit.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(LoadScene, dl::Behaviour) {
  t.field("fallbackScene", &LoadScene::fallbackScene);
}

DL_REGISTER_COMPONENT(LoadHomeScene, dl::Behaviour) {
  t.field("homeScene", &LoadHomeScene::homeScene);
}

namespace {

// Hidden by class name: the menu panels belong to the layer above this one's includes.
constexpr const char* kClearedPanels[] = {"WinPanel",   "LostPanel", "PausePanel",
                                          "LevelPanel", "MainPanel", "GamePanel"};

// Shows the bar and runs `action` when it is full; without a panel canvas, at once.
void throughBar(std::function<void()> action) {
  UIManager* ui = UIManager::Instance();
  LoadPanel* panel = nullptr;
  if (ui) {
    ui->ShowPanel<LoadPanel>();
    panel = ui->GetPanel<LoadPanel>();
  }
  if (panel)
    panel->GoMain(std::move(action));
  else
    action();
}

}  // namespace

void LoadScene::ClearPanels(dl::World& world) {
  world.setTimeScale(1.0);
  if (UIManager* ui = UIManager::Instance())
    for (const char* name : kClearedPanels) ui->HidePanel(name);
}

void LoadScene::onStart() {
  dl::World& w = world();
  ClearPanels(w);
  const std::string fallback = fallbackScene;
  throughBar([&w, fallback] {
    dl::log::info("关卡:{}", BrawnManager::Instance().tempLevelId);
    std::string scene = MatchExit::StoredLevelScene(w);
    if (scene.empty()) {
      // Nothing to re-enter yet: an empty name would leave the player on this transit scene.
      dl::log::info("LoadScene: no level scene stored; going to '{}'", fallback);
      scene = fallback;
    }
    w.loadScene(scene);
  });
}

void LoadHomeScene::onStart() {
  dl::World& w = world();
  LoadScene::ClearPanels(w);
  const std::string home = homeScene;
  throughBar([&w, home] { w.loadScene(home); });
}

}  // namespace game
