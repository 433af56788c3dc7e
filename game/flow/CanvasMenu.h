#pragma once
// The screen layer's main menu: mission or endless play through the loading scene, a settings
// view with the saved volume and look-sensitivity sliders, and a quit dialog.
#include "engine/core/Component.h"

namespace dl {
class SceneObject;
class Slider;
}  // namespace dl

namespace game {

class CanvasMenu : public dl::Behaviour {
  DL_COMPONENT(CanvasMenu)
 public:
  float volume = 0.5f;  // overall sound volume 0..1

  void clickPlayMission();
  void clickPlayEndLess();
  void showSetting();
  void backMenuFromSetting();
  void setVolume();
  void setSensitivy();
  void showQuitDialog();
  void clickRate();
  // Left empty on purpose: quitting goes through the host's exit panel.
  void clickQuit() {}

 protected:
  void onStart() override;

 private:
  dl::SceneObject* setting() const;
  dl::SceneObject* quitDlg() const;
  // "Setting"'s first child holds both sliders.
  dl::Slider* slider(const char* name) const;
  void play(bool mission);
  void applyVolume();
};

}  // namespace game
