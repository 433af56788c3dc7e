#pragma once
// The prize pop-up: a prize's picture and amount with a collect button that runs the caller's
// callback once, only when the player collects.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Image;
class Text;
}  // namespace dl

namespace game {

class TipsPanel : public BasePanel {
  DL_COMPONENT(TipsPanel)
 public:
  dl::Image* image = nullptr;
  dl::Text* countText = nullptr;
  dl::Button* getBtn = nullptr;
  std::vector<std::string> sprites;  // [0] coins, [1] stamina
  std::function<void()> GetAction;

  void Init() override;
  void ShowPanel() override;

  // A coin (type 1) or stamina (type 2) prize; a newer call replaces the pending callback.
  void UpdateContext(int type, int count, std::function<void()> cellBack);
  // A named prize with its own picture; the size and the callback are left as they are.
  void UpdateContext(const std::string& name, const std::string& icon);
  void GetImg(int type);

  // The collect button: the pending callback once, then close.
  void Collect();
};

}  // namespace game
