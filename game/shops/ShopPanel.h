#pragma once
// The skin and wear shop: two tabs, skins ("RunItemSkin" + id, in use "CurrentSkinNum") and wear
// ("RunItemWear" + id, in use "CurrentWearNum"), both sold for coins.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class ShopPanel : public BasePanel {
  DL_COMPONENT(ShopPanel)
 public:
  std::vector<dl::SceneObject*> skinItems;  // objects holding a SkinItem, item k with id k
  std::vector<dl::SceneObject*> wearItems;  // objects holding a WearItem
  std::string SaveSkinName = "RunItemSkin";
  std::string SaveWearName = "RunItemWear";
  std::string SaveCurrentSkinName = "CurrentSkinNum";
  std::string SaveCurrentWearName = "CurrentWearNum";
  dl::Text* coins = nullptr;
  dl::Button* CloseBtn = nullptr;
  dl::Button* RoleBtn = nullptr;
  dl::Button* WearBtn = nullptr;
  dl::Button* GetCoinsBtn = nullptr;
  dl::SceneObject* RoleForm = nullptr;
  dl::SceneObject* WearForm = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Buy(int id);
  void Use(int id);
  void BuyWear(int id);
  void UseWear(int id);
  void RefItem();
  void RefWearItem();
  void ChangeCoins();
  void ChangeRoleForm();
  void ChangeWearForm();
  void ChangeBrawn() {}
};

}  // namespace game
