/*
 * Runs the shop that sells skins alone, with its own key prefix and in-use key. Init puts the
 * default skin in use through ItemList, and later calls to Buy and Use arrive from the items'
 * buttons by way of SkinItem. SkinItem also falls back to this panel for an item that sits in no
 * shop.
 */
#include "game/shops/SkinShopPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/shops/ItemList.h"
#include "game/shops/ShopSupport.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(SkinShopPanel, BasePanel) {
  t.field("skinItems", &SkinShopPanel::skinItems);
  t.field("SaveSkinName", &SkinShopPanel::SaveSkinName);
  t.field("SaveCurrentSkinName", &SkinShopPanel::SaveCurrentSkinName);
  t.field("coins", &SkinShopPanel::coins);
  t.field("CloseBtn", &SkinShopPanel::CloseBtn);
  t.field("GetCoinsBtn", &SkinShopPanel::GetCoinsBtn);
  t.message("Buy", &SkinShopPanel::Buy);
  t.message("Use", &SkinShopPanel::Use);
  t.message("ChangeCoins", &SkinShopPanel::ChangeCoins);
}

void SkinShopPanel::Init() {
  ChangeCoins();
  HideOnClickWithSound<SkinShopPanel>(CloseBtn);
  OnClickWithSound(GetCoinsBtn, [] { OpenPanel(kGetCoinsPanel); });
  // DefaultSkin also shows every item's stored state, so no separate refresh is needed.
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::DefaultSkin(*prefs, SaveSkinName, SaveCurrentSkinName, skinItems);
}

void SkinShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void SkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void SkinShopPanel::Buy(int id) {
  PlayUiSound(sounds::kButton);
  // ItemList::Buy has already opened the coins offer if the balance was short, so a false result
  // needs no message here.
  if (!ItemList::Buy(SaveSkinName, skinItems, id)) return;
  RefreshMainCoins();
  ChangeCoins();
  // The sale changed only the store; this call makes the item swap its price and buy button for
  // the use button.
  RefItem();
}

// Takes a place in skinItems, as Buy does. The skin in use before drops to owned, and
// ItemList::Use redraws the list.
void SkinShopPanel::Use(int id) {
  PlayUiSound(sounds::kButton);
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Use(*prefs, SaveSkinName, SaveCurrentSkinName, skinItems, id);
}

void SkinShopPanel::RefItem() {
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Refresh(*prefs, SaveSkinName, skinItems);
}

void SkinShopPanel::ChangeCoins() {
  if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

}  // namespace game
