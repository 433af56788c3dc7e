#pragma once
// The screen layer's gun shop: owned guns show their mark, the others their price; a tap on an
// unowned card buys it. Play goes on to the map choice of the current mode.
#include <array>

#include "engine/core/Component.h"

namespace dl {
class Text;
class Transform;
}  // namespace dl

namespace game {

class SelectWeapon : public dl::Behaviour {
  DL_COMPONENT(SelectWeapon)
 public:
  dl::Transform* tr = nullptr;    // "Canvas/Panel/Image/Image"; child i is the card of gun i
  std::array<bool, 6> arr{};      // owned guns
  dl::Text* textCoins = nullptr;  // "Canvas/Coins/Text"

  void clickBuyGun(int price, int indexGun);
  void clickPlay();
  void clickBack();
  void ChangeCoins();

 protected:
  void onStart() override;
};

}  // namespace game
