#pragma once
// A skin sold for coins; its buttons buy and use it in the skin shop it sits in.
#include "game/shops/PricedItem.h"

namespace game {

class SkinItem : public PricedItem {
  DL_COMPONENT(SkinItem)
 public:
  void Buy();
  void Use();

 protected:
  void onStart() override;
};

}  // namespace game
