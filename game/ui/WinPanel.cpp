/*
 * Handles the end of a won match. Showing the panel plays the win sound, raises the unlocked level
 * if needed, reports to the ad and host layers and stops game time. The buttons lead out of that
 * state: Next restarts time itself, closes the match panels and loads the level screen, while
 * Restart and GoHome hand over to MatchExit.
 */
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
#include "game/ui/GamePanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/MatchExit.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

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
  // With 5 levels unlocked, winning level 5 unlocks the sixth; replaying level 3 changes nothing.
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
  // Time has to run before the panels are hidden, since closing animations use game time and would
  // stand still at scale 0.
  w.setTimeScale(1.0);
  AdShow::AdInGame();
  // A refusal ends the press here: both panels stay, tempLevelId is not raised and no scene is
  // loaded.
  if (!MatchExit::TakeBrawn()) return;
  UIManager* ui = UIManager::Instance();
  if (ui) ui->HidePanel<GamePanel>();
  BrawnManager::Instance().tempLevelId += 1;
  Static::resetParam();
  // The next level is chosen on the level screen, behind the loading bar.
  if (ui) ui->HidePanel<WinPanel>();
  LoadPanel::LoadThroughBar(w, "selectlevel");
}

void WinPanel::Restart() {
  MatchExit::Restart(world());
}

void WinPanel::GoHome() {
  MatchExit::GoHome(world());
}

}  // namespace game
