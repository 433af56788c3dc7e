#pragma once
// The panel layer's level chooser: pages of level buttons, the first Levels of them unlocked.
// A level costs one stamina point and is entered through the "LoadScene" transit scene.
#include <functional>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class LevelPanel : public BasePanel {
  DL_COMPONENT(LevelPanel)
 public:
  std::vector<dl::SceneObject*> levelButtons;  // button k is level k + 1; its second child is the lock
  std::vector<dl::SceneObject*> pages;
  dl::Button* CloseBtn = nullptr;
  int pageIndex = 0;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void GetClickLevelID(int levelID);
  void UnLocked();
  void PagePrev();
  void PageNext();
  void SetUnLockingStatus();

 private:
  void LockLevels();
  void ShowPage();
  static void SetLocked(dl::SceneObject& levelButton, bool locked);
};

}  // namespace game
