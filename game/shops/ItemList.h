#pragma once
// The steps the skin and wear lists share. A list is the template's item objects in order, each
// holding a StateItem whose key is the shop's prefix + its id; `index` is a place in that list.
#include <string>
#include <vector>

namespace dl {
class PrefStore;
class SceneObject;
}  // namespace dl

namespace game {

class StateItem;

namespace ItemList {

StateItem* At(const std::vector<dl::SceneObject*>& list, int index);

// First opening: the item with id 0 whose key still reads 0 goes in use (2), and the in-use key
// becomes 0; then every item shows its stored state.
void DefaultSkin(dl::PrefStore& prefs, const std::string& prefix, const std::string& inUseKey,
                 const std::vector<dl::SceneObject*>& list);

// Every item shows its stored state (default 0).
void Refresh(dl::PrefStore& prefs, const std::string& prefix, const std::vector<dl::SceneObject*>& list);

// The item at `index` goes in use: whatever was in use becomes owned, the in-use key takes the
// item's id, one save, and the list shows the new states.
void Use(dl::PrefStore& prefs, const std::string& prefix, const std::string& inUseKey,
         const std::vector<dl::SceneObject*>& list, int index);

// Sells the item at `index` (a PricedItem) for its price: short of coins, the coins offer opens
// and nothing changes; otherwise the spend and the owned flag go in one save. True when sold.
bool Buy(const std::string& prefix, const std::vector<dl::SceneObject*>& list, int index);

}  // namespace ItemList
}  // namespace game
