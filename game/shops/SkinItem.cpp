#include "game/shops/SkinItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shops/ShopPanel.h"
#include "game/shops/SkinShopPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(SkinItem, PricedItem) {
  t.message("Buy", &SkinItem::Buy);
  t.message("Use", &SkinItem::Use);
}

namespace {

// The shop holding the item: the skin tab of the skin and wear shop keeps its own keys, so its
// items must not sell through the other skin shop. An item in no shop goes to SkinShopPanel.
template <typename Fn>
void withShop(const dl::Transform& item, Fn&& fn) {
  for (dl::Transform* t = item.parent(); t; t = t->parent()) {
    if (auto* shop = t->object().getComponent<ShopPanel>()) return fn(*shop);
    if (auto* shop = t->object().getComponent<SkinShopPanel>()) return fn(*shop);
  }
  if (UIManager* ui = UIManager::Instance())
    if (SkinShopPanel* shop = ui->GetPanel<SkinShopPanel>()) fn(*shop);
}

}  // namespace

void SkinItem::onStart() {
  if (priceText) priceText->text = "X" + std::to_string(price);
  if (buyBtn) buyBtn->onClick.addListener([this] { Buy(); });
  if (UseBtn) UseBtn->onClick.addListener([this] { Use(); });
}

void SkinItem::Buy() {
  const int index = id;
  withShop(transform(), [index](auto& shop) { shop.Buy(index); });
}

void SkinItem::Use() {
  const int index = id;
  withShop(transform(), [index](auto& shop) { shop.Use(index); });
}

}  // namespace game
