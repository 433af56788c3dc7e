/*
 * Gives the shops small helpers for keys, panels, coin text and messages. Those that touch the UI
 * look up the manager on each call and do nothing when there is none.
 */
#include "game/shops/ShopSupport.h"

#include "engine/ui/Text.h"
#include "game/rewards/MsgPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIManager.h"

namespace game {

std::string ItemKey(const std::string& prefix, int id) {
  return prefix + std::to_string(id);
}

void OpenPanel(const char* className) {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(className);
}

void ClosePanel(const char* className) {
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel(className);
}

void RefreshMainCoins() {
  if (UIManager* ui = UIManager::Instance())
    if (MainPanel* main = ui->FindPanel<MainPanel>()) main->ChangeCoins();
}

void ShowMessage(const std::string& text) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  ui->ShowPanel<MsgPanel>();
  // The text is written after the show call, so it replaces whatever message the panel held.
  if (MsgPanel* msg = ui->GetPanel<MsgPanel>(); msg && msg->message) msg->message->text = text;
}

}  // namespace game
