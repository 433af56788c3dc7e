#pragma once
// A wear sold for coins in the skin and wear shop.
#include "game/shops/PricedItem.h"

namespace game {

class WearItem : public PricedItem {
  DL_COMPONENT(WearItem)
 public:
  void Buy();
  void Use();

 protected:
  void onStart() override;
};

}  // namespace game
