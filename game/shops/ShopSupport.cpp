#include "game/shops/ShopSupport.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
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
    if (MainPanel* main = ui->GetPanel<MainPanel>()) main->ChangeCoins();
}

void ShowMessage(const std::string& text) {
  UIManager* ui = UIManager::Instance();
  BasePanel* panel = ui ? ui->ShowPanel(kMsgPanel) : nullptr;
  if (!panel) return;
  // The pop-up's message text, found through its registered field.
  const dl::FieldInfo* field = panel->type().field("message");
  if (!field || field->kind != dl::FieldKind::ComponentRef) return;
  auto* slot = static_cast<dl::Component**>(field->slotIn(*panel));
  if (auto* message = dynamic_cast<dl::Text*>(*slot)) message->text = text;
}

}  // namespace game
