#include "game/ui/WinPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/BKMusic.h"
#include "game/ui/MatchExit.h"
#include "game/ui/PanelButtons.h"

namespace game {

DL_REGISTER_COMPONENT(WinPanel, BasePanel) {
  t.field("nextBtn", &WinPanel::nextBtn);
  t.field("restartBtn", &WinPanel::restartBtn);
  t.field("homeBtn", &WinPanel::homeBtn);
  t.message("Next", &WinPanel::Next);
  t.message("Restart", &WinPanel::Restart);
  t.message("GoHome", &WinPanel::GoHome);
}

namespace {
constexpr int kWonOperation = 3;
}

void WinPanel::Init() {
  OnClickWithSound(nextBtn, [this] { Next(); });
  OnClickWithSound(restartBtn, [this] { Restart(); });
  OnClickWithSound(homeBtn, [this] { GoHome(); });
}

void WinPanel::ShowPanel() {
  BasePanel::ShowPanel();
  PlayUiSound(sounds::kWin);
  BrawnManager& store = BrawnManager::Instance();
  // Winning the highest unlocked level unlocks one more.
  if (store.tempLevelId >= store.Levels()) store.NextLevel();
  AdShow::AdWin();
  world().setTimeScale(0.0);
  ClientIdeSystem::Control(ClientIde::ReqOperate, kWonOperation);
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdInGame();
}

void WinPanel::Next() {
  dl::World& w = world();
  w.setTimeScale(1.0);
  AdShow::AdInGame();
  if (!MatchExit::TakeBrawn()) return;
  BrawnManager::Instance().tempLevelId += 1;
  // The win already raised the match level; the fresh match state keeps it, so the same map
  // opens on the next level.
  const int next = Static::level;
  Static::resetParam();
  Static::level = next;
  MatchExit::Leave(w, w.activeSceneName());
}

void WinPanel::Restart() {
  MatchExit::Restart(world());
}

void WinPanel::GoHome() {
  MatchExit::GoHome(world());
}

}  // namespace game
