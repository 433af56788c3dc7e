/*
 * Closes a lost match: showing the panel plays the losing sound, stops time and reports to the
 * host, and both buttons, also reachable as messages, leave through MatchExit.
 */
#include "game/ui/LostPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/BKMusic.h"
#include "game/ui/MatchExit.h"
#include "game/ui/PanelButtons.h"

namespace game {

DL_REGISTER_COMPONENT(LostPanel, BasePanel) {
  t.field("restartBtn", &LostPanel::restartBtn);
  t.field("homeBtn", &LostPanel::homeBtn);
  t.message("Restart", &LostPanel::Restart);
  t.message("GoHome", &LostPanel::GoHome);
}

namespace {
constexpr int kLostOperation = 4;
}

void LostPanel::Init() {
  OnClickWithSound(restartBtn, [this] { Restart(); });
  OnClickWithSound(homeBtn, [this] { GoHome(); });
}

void LostPanel::ShowPanel() {
  BasePanel::ShowPanel();
  PlayUiSound(sounds::kLost);
  AdShow::AdLost();
  // HidePanel here does not undo this. MatchExit's Restart and GoHome set the scale back to 1, so
  // another way of closing the panel has to do that as well.
  world().setTimeScale(0.0);
  ClientIdeSystem::Control(ClientIde::ReqOperate, kLostOperation);
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdInGame();
}

void LostPanel::Restart() {
  MatchExit::Restart(world());
}

void LostPanel::GoHome() {
  MatchExit::GoHome(world());
}

}  // namespace game
