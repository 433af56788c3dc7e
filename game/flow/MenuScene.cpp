/*
 * Sets the time scale to 1 and shows the main panel when the scene starts, then reports the menu
 * operation to the host after reportDelay seconds.
 */
#include "game/flow/MenuScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(MenuScene, dl::Behaviour) {
  t.field("reportDelay", &MenuScene::reportDelay);
  t.message("ReportMenu", &MenuScene::ReportMenu);
}

namespace {
constexpr int kMainMenuOperation = 1;
}

void MenuScene::onStart() {
  world().setTimeScale(1.0);
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<MainPanel>();
  invoke("ReportMenu", reportDelay);
}

void MenuScene::onDestroy() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  auto it = ui->panelDic.find(MainPanel::staticType().name);
  // A panel that is missing, null or already closing is left alone, so one on its way out is not
  // dropped again.
  if (it == ui->panelDic.end() || !it->second || it->second->closing()) return;
  ui->DropPanel<MainPanel>();
}

void MenuScene::ReportMenu() {
  ClientIdeSystem::Control(ClientIde::ReqOperate, kMainMenuOperation);
}

}  // namespace game
