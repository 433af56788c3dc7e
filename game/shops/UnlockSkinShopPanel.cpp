/*
 * Gives out skins in return for a watched video. UnLock notes the chosen skin in tempId and opens
 * the pop-up; UnLockSkin then requests the video for that skin, and its answer writes the new
 * state to the prefs, redraws the list and closes the pop-up. tempId is the only link between the
 * two steps, so UnLock has to come first.
 */
#include "game/shops/UnlockSkinShopPanel.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/rewards/VideoReward.h"
#include "game/shops/ItemList.h"
#include "game/shops/ShopSupport.h"
#include "game/shops/StateItem.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(UnlockSkinShopPanel, BasePanel) {
  t.field("skinItems", &UnlockSkinShopPanel::skinItems);
  t.field("SaveSkinName", &UnlockSkinShopPanel::SaveSkinName);
  t.field("SaveCurrentSkinName", &UnlockSkinShopPanel::SaveCurrentSkinName);
  t.field("CloseBtn", &UnlockSkinShopPanel::CloseBtn);
  t.field("tempId", &UnlockSkinShopPanel::tempId);
  t.message("UnLock", &UnlockSkinShopPanel::UnLock);
  t.message("UnLockSkin", &UnlockSkinShopPanel::UnLockSkin);
  t.message("Use", &UnlockSkinShopPanel::Use);
}

namespace {
constexpr const char* kVideoTag = "unlockSkin";
constexpr int kUnlocked = 1;
}  // namespace

void UnlockSkinShopPanel::Init() {
  HideOnClickWithSound<UnlockSkinShopPanel>(CloseBtn);
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::DefaultSkin(*prefs, SaveSkinName, SaveCurrentSkinName, skinItems);
}

void UnlockSkinShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

// AdHome runs as soon as the close has begun; cellBack is what waits for the end of the animation.
void UnlockSkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void UnlockSkinShopPanel::UnLock(int id) {
  tempId = id;
  OpenPanel(kUnlockPanel);
}

void UnlockSkinShopPanel::UnLockSkin() {
  // tempId is looked up in the list, while the key is built from the entry's own id; the two agree
  // as long as item k has id k.
  StateItem* item = ItemList::At(skinItems, tempId);
  if (!item) return;
  // The answer may come after this shop has closed: the skin is still given, to the key chosen
  // now, and the list is redrawn only while the shop is there.
  const std::string key = ItemKey(SaveSkinName, item->id);
  dl::World* w = &world();
  dl::Ref<UnlockSkinShopPanel> self(this);
  RequestVideo(kVideoTag, [w, key, self](bool watched) {
    // An unwatched video writes nothing and does not close the pop-up.
    if (!watched) {
      AdShow::AdAlert("领取皮肤失败!", "Failed to claim skin!");
      return;
    }
    if (dl::PrefStore* prefs = w->service<dl::PrefStore>()) {
      // Written before RefItem, which redraws the entries from the store.
      prefs->setInt(key, kUnlocked);
      prefs->save();
    }
    if (UnlockSkinShopPanel* p = self.get()) p->RefItem();
    ClosePanel(kUnlockPanel);
    AdShow::AdAlert("恭喜成功获得新皮肤!", "Congratulations on successfully obtaining a new skin!");
  });
}

void UnlockSkinShopPanel::Use(int id) {
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Use(*prefs, SaveSkinName, SaveCurrentSkinName, skinItems, id);
}

void UnlockSkinShopPanel::RefItem() {
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>())
    ItemList::Refresh(*prefs, SaveSkinName, skinItems);
}

}  // namespace game
