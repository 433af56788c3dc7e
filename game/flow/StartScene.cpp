#include "game/flow/StartScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(StartScene, dl::Behaviour) {}

void StartScene::onStart() {
  world().setTimeScale(1.0);
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<StartPanel>();
}

void StartScene::onDestroy() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  auto it = ui->panelDic.find(StartPanel::staticType().name);
  if (it == ui->panelDic.end() || !it->second) return;
  // A full bar has already closed it over the menu.
  if (it->second->closing()) return;
  // Out of sight at once: it must not cover the next scene for the rest of this frame.
  it->second->object().setActive(false);
  ui->DropPanel<StartPanel>();
}

}  // namespace game
