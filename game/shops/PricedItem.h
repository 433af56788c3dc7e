#pragma once
// A skin or wear sold for coins: the price on show and buy while not owned, a use button once
// owned, and the in-use mark while worn.
#include "game/shops/StateItem.h"

namespace dl {
class Button;
class SceneObject;
class Text;
}  // namespace dl

namespace game {

class PricedItem : public StateItem {
  DL_COMPONENT(PricedItem)
 public:
  int price = 0;
  dl::SceneObject* priceObj = nullptr;
  dl::Text* priceText = nullptr;
  dl::Button* buyBtn = nullptr;
  dl::Button* UseBtn = nullptr;
  dl::Button* UsedBtn = nullptr;

  // 0: price and buy; 1: use; 2: in use. Other states change nothing.
  void UpdateState(int state) override;
};

}  // namespace game
