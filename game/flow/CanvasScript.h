#pragma once
// The screen layer's in-match canvas: pause and continue with a pause dialog, back to the
// menu, next mission, and the aim-indicator switch ("autofire"), which is saved.
#include "engine/core/Component.h"

namespace dl {
class SceneObject;
class Toggle;
}  // namespace dl

namespace game {

class CanvasScript : public dl::Behaviour {
  DL_COMPONENT(CanvasScript)
 public:
  dl::SceneObject* pauseDlg = nullptr;

  void clickPause();
  void clickContinue();
  void clickBackMenu();
  void clickNextMission();
  void changeAutoFire();
  void submitScore() {}
  void rate5Star() {}
  void gotoFanpage() {}

 protected:
  void onCreate() override;

 private:
  dl::Toggle* toggle() const;
  void tellSpawner(bool pause);
  void setTouchControls(bool on);
  bool listening_ = false;
};

}  // namespace game
