/*
 * Pauses the match and resumes it. Showing the panel stops time and tells the spawners to pause,
 * and hiding it reverses both, so Resume only has to hide the panel. Restart charges a stamina
 * point and leaves through the transit scene, GoHome leaves without a charge, and two more buttons
 * open the controls and display screens on top.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/ui/BKMusic.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/DisplayPanel.h"
#include "game/ui/MatchExit.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(PausePanel, BasePanel) {
  t.field("restartBtn", &PausePanel::restartBtn);
  t.field("homeBtn", &PausePanel::homeBtn);
  t.field("resumeBtn", &PausePanel::resumeBtn);
  t.field("controlsBtn", &PausePanel::controlsBtn);
  t.field("displayBtn", &PausePanel::displayBtn);
  t.message("Resume", &PausePanel::Resume);
  t.message("Restart", &PausePanel::Restart);
  t.message("GoHome", &PausePanel::GoHome);
}

void PausePanel::Init() {
  // A restart re-enters the level this pause interrupted.
  MatchExit::StoreLevelScene(world());
  OnClickWithSound(restartBtn, [this] { Restart(); });
  OnClickWithSound(homeBtn, [this] { GoHome(); });
  OnClickWithSound(resumeBtn, [this] { Resume(); });
  OnClickWithSound(controlsBtn, [] {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<ControlsPanel>();
  });
  OnClickWithSound(displayBtn, [] {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<DisplayPanel>();
  });
}

// HidePanel has a counterpart for each step here: time scale, ad state and spawner message. A step
// added to one needs its opposite in the other.
void PausePanel::ShowPanel() {
  BasePanel::ShowPanel();
  world().setTimeScale(0.0);
  AdShow::AdPause();
  MatchExit::TellSpawners(world(), "pauseEvent");
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  world().setTimeScale(1.0);
  AdShow::AdInGame();
  MatchExit::TellSpawners(world(), "continueEvent");
}

void PausePanel::Resume() {
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<PausePanel>();
}

void PausePanel::Restart() {
  dl::World& w = world();
  w.setTimeScale(1.0);
  // The point is taken before anything is closed, so a refusal leaves the match scene loaded.
  if (!MatchExit::TakeBrawn()) return;
  // The level scene was stored when this panel opened.
  MatchExit::Leave(w, std::string(MatchExit::kLoadScene));
  AdShow::AdInGame();
}

void PausePanel::GoHome() {
  MatchExit::GoHome(world());
}

}  // namespace game
