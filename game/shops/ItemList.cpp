/*
 * Keeps the ownership states of a shop's item list in the preference store and shows them on the
 * items. A stored 0 means not owned, 1 owned and 2 in use. DefaultSkin and Use write the states
 * and end in Refresh, which pushes them to the items; Buy spends the coins and leaves the redraw
 * to its caller.
 */
#include "game/shops/ItemList.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefStore.h"
#include "game/economy/BrawnManager.h"
#include "game/shops/PricedItem.h"
#include "game/shops/ShopSupport.h"
#include "game/shops/StateItem.h"

namespace game::ItemList {

namespace {
constexpr int kOwned = 1;
constexpr int kInUse = 2;
}  // namespace

StateItem* At(const std::vector<dl::SceneObject*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) return nullptr;
  return list[index]->getComponent<StateItem>();
}

void DefaultSkin(dl::PrefStore& prefs, const std::string& prefix, const std::string& inUseKey,
                 const std::vector<dl::SceneObject*>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    StateItem* item = At(list, static_cast<int>(i));
    if (!item || item->id != 0) continue;
    const std::string key = ItemKey(prefix, item->id);
    // A key already at 1 or 2 is left alone, so reopening the shop does not undo a later choice.
    if (prefs.getInt(key, 0) != 0) continue;
    prefs.setInt(key, kInUse);
    prefs.setInt(inUseKey, 0);
    prefs.save();
  }
  Refresh(prefs, prefix, list);
}

void Refresh(dl::PrefStore& prefs, const std::string& prefix, const std::vector<dl::SceneObject*>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (StateItem* item = At(list, static_cast<int>(i)))
      item->UpdateState(prefs.getInt(ItemKey(prefix, item->id), 0));
}

void Use(dl::PrefStore& prefs, const std::string& prefix, const std::string& inUseKey,
         const std::vector<dl::SceneObject*>& list, int index) {
  StateItem* chosen = At(list, index);
  if (!chosen) return;
  // Demote first, then promote: choosing the item already in use takes its key from 2 to 1 and
  // back to 2, where the reverse order would leave it at 1.
  for (std::size_t i = 0; i < list.size(); ++i) {
    StateItem* item = At(list, static_cast<int>(i));
    if (!item) continue;
    const std::string key = ItemKey(prefix, item->id);
    if (prefs.getInt(key, 0) == kInUse) prefs.setInt(key, kOwned);
  }
  prefs.setInt(ItemKey(prefix, chosen->id), kInUse);
  prefs.setInt(inUseKey, chosen->id);
  prefs.save();
  Refresh(prefs, prefix, list);
}

bool Buy(const std::string& prefix, const std::vector<dl::SceneObject*>& list, int index) {
  // The cast of a null stays null, so a bad index, an empty entry and an item without a price all
  // return false.
  auto* item = dynamic_cast<PricedItem*>(At(list, index));
  if (!item) return false;
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Coins() < item->price) {
    OpenPanel(kGetCoinsPanel);
    return false;
  }
  bm.DelCoins(item->price, ItemKey(prefix, item->id), kOwned);
  return true;
}

}  // namespace game::ItemList
