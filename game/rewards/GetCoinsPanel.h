#pragma once
// The coin offer: 3000 coins per watched video. Opened wherever a price is more than the
// balance, and from the coin buttons.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class GetCoinsPanel : public BasePanel {
  DL_COMPONENT(GetCoinsPanel)
 public:
  static constexpr int kVideoCoins = 3000;

  dl::Button* noBtn = nullptr;
  dl::Button* freeBtn = nullptr;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void GetCoins();
};

}  // namespace game
