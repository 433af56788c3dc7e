/*
 * Ties each pushed object to its panel: when the object starts, it asks UIManager to show the
 * panel, and without a UIManager nothing happens.
 */
#include "game/luckybags/LuckyBagScenes.h"

#include "engine/core/TypeRegistry.h"
#include "game/luckybags/FDPanel.h"
#include "game/luckybags/FDYPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(FDScene, dl::Behaviour) {}
DL_REGISTER_COMPONENT(FDYScene, dl::Behaviour) {}

void FDScene::onStart() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<FDPanel>();
}

void FDYScene::onStart() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<FDYPanel>();
}

}  // namespace game
