#pragma once
// The in-match overlay of the panel layer: pause, attack, change weapon, jump and a run toggle
// (settings will open its panel).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Image;
}  // namespace dl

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
  // What the buttons show of the match's state: the fire button's colour is multiplied by
  // drawDimColor while the drawn gun would ignore a press (its draw), and the run button takes
  // runOnColor, with its ring runOnMark drawn, while running.
  dl::Color drawDimColor{0.5f, 0.5f, 0.5f, 1.0f};
  dl::Color runOnColor{1.0f, 0.8f, 0.25f, 1.0f};
  dl::Image* runOnMark = nullptr;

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

  // What the buttons show now.
  bool fireDimmed() const { return fireDimmed_; }
  bool runShown() const { return runShown_; }

 protected:
  void onPhysicsStep() override;
  void onFrame() override;

 private:
  dl::Routine refreshGunIdAfterFirstDraw();
  void showFireReady(bool ready);
  void showRun(bool on);

  dl::Ref<CNController> runner_;  // the player the run toggle drives, found once
  dl::Image* attackImage_ = nullptr;
  dl::Image* runImage_ = nullptr;
  dl::Color attackColor_{1.0f};  // the buttons' own colours, as the template gives them
  dl::Color runColor_{1.0f};
  bool fireDimmed_ = false;
  bool runShown_ = false;
};

}  // namespace game
