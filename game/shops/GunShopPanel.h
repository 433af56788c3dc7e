#pragma once
// The gun shop: one gun at a time with its name, five stat bars and its price, sold for coins.
// A purchase only records an ownership flag per gun ("Vantorq" + index); gun 0 is always owned.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Image;
class Text;
}  // namespace dl

namespace game {

class GunsItem;

class GunShopPanel : public BasePanel {
  DL_COMPONENT(GunShopPanel)
 public:
  // The guns' display objects, each holding a GunsItem; entry k holds the gun with id k.
  std::vector<dl::SceneObject*> gunsItems;
  dl::Button* buyBtn = nullptr;
  dl::Text* GunName = nullptr;
  dl::Text* GunPrice = nullptr;
  dl::Image* damageBar = nullptr;
  dl::Image* accuracyBar = nullptr;
  dl::Image* fireRateBar = nullptr;
  dl::Image* portablityBar = nullptr;
  dl::Image* bulletsBar = nullptr;
  dl::Text* coins = nullptr;
  dl::Button* coinsBtn = nullptr;
  dl::Button* closeBtn = nullptr;
  std::string saveGunName = "Vantorq";
  int selectGunId = 0;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Shows gun `id` (an index into gunsItems); another index does nothing.
  void GetGun(int id);
  void BuyGun(int id);
  void ChangeCoins();
  // Fills `img` from 0 in steps of 0.01, one step per 0.01 s of game time, until it reaches
  // `amount`. A new fill of the same bar replaces the one still running.
  void SetFiller(dl::Image* img, float amount);

  GunsItem* gunsItem(int index) const;

 private:
  dl::Routine Filler(dl::Image* img, float amount);
  void ShowBoughtMessage();

  std::vector<std::pair<dl::Image*, dl::RoutineHandle>> fillers_;
};

}  // namespace game
