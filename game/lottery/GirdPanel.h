#pragma once
// The nine-box grid: nine hidden prizes, each box opened once for the life of the saved data.
// The first two boxes opened in one showing are free; after that each costs a video.
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class SceneObject;
}  // namespace dl

namespace game {

class GirdItem;
class GirdImg;

class GirdPanel : public BasePanel {
  DL_COMPONENT(GirdPanel)
 public:
  static constexpr int kBoxes = 9;

  dl::Button* closeBtn = nullptr;
  dl::Button* openBtn = nullptr;  // open a box after a video
  dl::Button* freeBtn = nullptr;  // open a box for free
  // The objects holding the covers (GirdItem) and the prize pictures (GirdImg); entry k has id k.
  std::vector<dl::SceneObject*> Items;
  std::vector<dl::SceneObject*> imgs;
  std::vector<std::string> sprites;                   // 0 coins, 1 stamina
  std::vector<int> dwIds{0, 1, 2, 3, 4, 5, 6, 7, 8};  // boxes still closed
  int drawCount = 0;                                  // free opens in this showing
  int drawLimitCount = 2;

  void Init() override;
  void ShowPanel() override;

  void DrawBox();
  void AdDrawBox();
  void OnDraw(int dwId);
  int GetDrawType(int dwId) const;
  std::string GetImg(int type) const;

  GirdItem* item(int id) const;
  GirdImg* img(int id) const;

 private:
  // Opens a uniformly drawn closed box: prize, store, cover off, picture in.
  void OpenRandomBox();
  // Reads the opened boxes from the store into the covers and dwIds.
  void ReadBoxes();
  void ShowVideoButton();
};

}  // namespace game
