#pragma once
// The in-match overlay of the panel layer: pause, attack, change weapon, jump and a run toggle
// (settings will open its panel).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
}

namespace game {

class CNController;

class GamePanel : public BasePanel {
  DL_COMPONENT(GamePanel)
 public:
  dl::Button* pauseBtn = nullptr;
  dl::Button* settingBtn = nullptr;
  dl::Button* Attack = nullptr;
  dl::Button* ChangeWeaponBtn = nullptr;
  dl::Button* JumpBtn = nullptr;
  dl::Button* RunBtn = nullptr;
  std::string GunId;  // the drawn weapon's object name, as stored under "WeaponIndex"
  bool runbool = false;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void ChangeGunId();

  // Attacks asked for through this overlay (taps, clicks, keys): what the match hints watch.
  std::uint32_t attacks = 0;

  // What each button does; keyboard, mouse and gamepad play call the same.
  void PauseTap();
  void AttackTap();
  void ChangeWeaponTap();
  void JumpTap();
  void RunTap();

 protected:
  void onPhysicsStep() override;

 private:
  dl::Routine refreshGunIdAfterFirstDraw();

  dl::Ref<CNController> runner_;  // the player the run toggle drives, found once
};

}  // namespace game
