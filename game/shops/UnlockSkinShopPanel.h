#pragma once
// Skins unlocked by a watched video: "QuellinItemSkin" + id, in use "CurrentQuellinSkinNum".
// UnLock opens the unlock pop-up; UnLockSkin asks for the "unlockSkin" video.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}  // namespace dl

namespace game {

class UnlockSkinShopPanel : public BasePanel {
  DL_COMPONENT(UnlockSkinShopPanel)
 public:
  std::vector<dl::SceneObject*> skinItems;  // objects holding an UnlockSkinItem, item k with id k
  std::string SaveSkinName = "QuellinItemSkin";
  std::string SaveCurrentSkinName = "CurrentQuellinSkinNum";
  dl::Button* CloseBtn = nullptr;
  int tempId = 0;  // the skin being unlocked

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void UnLock(int id);
  void UnLockSkin();
  void Use(int id);
  void RefItem();
};

}  // namespace game
