#pragma once
// A skin shop selling for coins: "ZindleItemSkin" + id, in use "CurrentZindleSkinNum".
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class SkinShopPanel : public BasePanel {
  DL_COMPONENT(SkinShopPanel)
 public:
  std::vector<dl::SceneObject*> skinItems;  // objects holding a SkinItem, item k with id k
  std::string SaveSkinName = "ZindleItemSkin";
  std::string SaveCurrentSkinName = "CurrentZindleSkinNum";
  dl::Text* coins = nullptr;
  dl::Button* CloseBtn = nullptr;
  dl::Button* GetCoinsBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Buy(int id);
  void Use(int id);
  void RefItem();
  void ChangeCoins();
};

}  // namespace game
