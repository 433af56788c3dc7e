/*
 * Puts the price on its label and forwards presses to ShopPanel, which handles buying and using.
 * The item only supplies its id and changes no state here.
 */
#include "game/shops/WearItem.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shops/ShopPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(WearItem, PricedItem) {
  t.message("Buy", &WearItem::Buy);
  t.message("Use", &WearItem::Use);
}

void WearItem::onStart() {
  if (priceText) priceText->text = std::to_string(price);
  if (buyBtn) buyBtn->onClick.addListener([this] { Buy(); });
  if (UseBtn) UseBtn->onClick.addListener([this] { Use(); });
}

// Without a UI manager or a shop panel the press has no effect.
void WearItem::Buy() {
  if (UIManager* ui = UIManager::Instance())
    if (ShopPanel* shop = ui->GetPanel<ShopPanel>()) shop->BuyWear(id);
}

void WearItem::Use() {
  if (UIManager* ui = UIManager::Instance())
    if (ShopPanel* shop = ui->GetPanel<ShopPanel>()) shop->UseWear(id);
}

}  // namespace game
