#pragma once
// The box lottery: a highlight runs round eight boxes and stops on a prize drawn by weight.
// Draws are stored; a video adds five. No screen of the game opens it (a console command does).
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class goLuckyDraw;

class DrawPanel : public BasePanel {
  DL_COMPONENT(DrawPanel)
 public:
  dl::Button* closeBtn = nullptr;
  dl::Button* drawBtn = nullptr;
  dl::Button* getCountBtn = nullptr;
  game::goLuckyDraw* goLuckyDraw = nullptr;
  dl::Text* numTxt = nullptr;
  std::vector<std::string> itemSprite;  // pictures of the four item prizes, boxes 4 to 7
  // Names of the four item prizes in each language.
  std::vector<std::string> itemNames;
  std::vector<std::string> itemNamesChinese;
  std::string drawCountPPName = "MorlandyLotteryDrawCount";
  int videoDraws = 5;  // draws added by one video

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void InitDrawCount();
  void AddDrawCount();
  void GetRewardDraw(int k);
};

}  // namespace game
