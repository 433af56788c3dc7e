/*
 * Runs a shop with two lists, skins and wear, that share one coin balance but use separate store
 * keys. The panel supplies the prefix, in-use key and list, and ItemList does the storing and
 * selling. After a sale the panel updates the hub's coin text, its own coin text and the list sold
 * from. Without a preference store, the use and refresh steps do nothing.
 */
#include "game/shops/ShopPanel.h"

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

DL_REGISTER_COMPONENT(ShopPanel, BasePanel) {
  t.field("skinItems", &ShopPanel::skinItems);
  t.field("wearItems", &ShopPanel::wearItems);
  t.field("SaveSkinName", &ShopPanel::SaveSkinName);
  t.field("SaveWearName", &ShopPanel::SaveWearName);
  t.field("SaveCurrentSkinName", &ShopPanel::SaveCurrentSkinName);
  t.field("SaveCurrentWearName", &ShopPanel::SaveCurrentWearName);
  t.field("coins", &ShopPanel::coins);
  t.field("CloseBtn", &ShopPanel::CloseBtn);
  t.field("RoleBtn", &ShopPanel::RoleBtn);
  t.field("WearBtn", &ShopPanel::WearBtn);
  t.field("GetCoinsBtn", &ShopPanel::GetCoinsBtn);
  t.field("RoleForm", &ShopPanel::RoleForm);
  t.field("WearForm", &ShopPanel::WearForm);
  t.message("Buy", &ShopPanel::Buy);
  t.message("Use", &ShopPanel::Use);
  t.message("BuyWear", &ShopPanel::BuyWear);
  t.message("UseWear", &ShopPanel::UseWear);
  t.message("ChangeCoins", &ShopPanel::ChangeCoins);
  t.message("ChangeRoleForm", &ShopPanel::ChangeRoleForm);
  t.message("ChangeWearForm", &ShopPanel::ChangeWearForm);
  t.message("ChangeBrawn", &ShopPanel::ChangeBrawn);
}

void ShopPanel::Init() {
  ChangeCoins();
  HideOnClickWithSound<ShopPanel>(CloseBtn);
  OnClickWithSound(GetCoinsBtn, [] { OpenPanel(kGetCoinsPanel); });
  // Init calls neither tab method, so both forms keep the active flags they came with until a tab
  // button is pressed.
  OnClickWithSound(RoleBtn, [this] { ChangeRoleForm(); });
  OnClickWithSound(WearBtn, [this] { ChangeWearForm(); });
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>()) {
    // DefaultSkin ends with a refresh of the skins, so only the wear list needs its own call.
    ItemList::DefaultSkin(*prefs, SaveSkinName, SaveCurrentSkinName, skinItems);
    // The wear list has no default item.
    ItemList::Refresh(*prefs, SaveWearName, wearItems);
  }
}

void ShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void ShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

// The argument is a place in skinItems, while the store key is built from the item's own id.
// SkinItem passes its id here, so item k must hold id k.
void ShopPanel::Buy(int id) {
  PlayUiSound(sounds::kButton);
  // False covers both too few coins and an unusable entry; no coins were spent, so there is
  // nothing to redraw.
  if (!ItemList::Buy(SaveSkinName, skinItems, id)) return;
  RefreshMainCoins();
  ChangeCoins();
  RefItem();
}

// With skin 0 in use, Use(2) sets "RunItemSkin0" to 1, "RunItemSkin2" to 2 and "CurrentSkinNum" to
// 2. ItemList::Use redraws the list itself, so no RefItem call follows.
void ShopPanel::Use(int id) {
  PlayUiSound(sounds::kButton);
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Use(*prefs, SaveSkinName, SaveCurrentSkinName, skinItems, id);
}

// The same steps as Buy with the wear prefix and list, but no sound is played here.
void ShopPanel::BuyWear(int id) {
  if (!ItemList::Buy(SaveWearName, wearItems, id)) return;
  RefreshMainCoins();
  ChangeCoins();
  RefWearItem();
}

void ShopPanel::UseWear(int id) {
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Use(*prefs, SaveWearName, SaveCurrentWearName, wearItems, id);
}

void ShopPanel::RefItem() {
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Refresh(*prefs, SaveSkinName, skinItems);
}

void ShopPanel::RefWearItem() {
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Refresh(*prefs, SaveWearName, wearItems);
}

// Copies the balance into the text once; a change of coins shows only after another call.
void ShopPanel::ChangeCoins() {
  if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void ShopPanel::ChangeRoleForm() {
  if (RoleForm) RoleForm->setActive(true);
  if (WearForm) WearForm->setActive(false);
}

void ShopPanel::ChangeWearForm() {
  if (RoleForm) RoleForm->setActive(false);
  if (WearForm) WearForm->setActive(true);
}

}  // namespace game
