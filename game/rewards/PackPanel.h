#pragma once
// The one-time gift pack: a watched video grants a truck and a trailer once, shown on the prize
// pop-up; the offer's button stays hidden from then on. No screen opens it (see docs/rewards.md).
#include <functional>
#include <string>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class World;
}  // namespace dl

namespace game {

class PackPanel : public BasePanel {
  DL_COMPONENT(PackPanel)
 public:
  dl::Button* closeBtn = nullptr;
  dl::Button* getPackBtn = nullptr;
  std::string itemSprite;                                 // the pack's picture on the prize pop-up
  std::string SavePackGetState = "MorlandyPackGetState";  // key of the collected flag

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the "GetPackItem" video.
  void GetPackReward();
  // Stores the pack's items and the collected flag in one save, then shows the prize pop-up.
  void GetAllReward();

 private:
  static void Grant(dl::World& world, const std::string& stateKey, const std::string& sprite);
  // The offer's button shows only while the pack is not collected.
  void ShowPackButton();
};

}  // namespace game
