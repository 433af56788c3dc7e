#pragma once
// The controls screen, opened from the settings and pause panels: turn speed per axis, inverted
// look, field of view, the sticks' dead zone and size, the left-handed layout, the gamepad's turn
// speed and the desktop keys. Every change is saved at once and applied to a running match.
// A key button waits for the next key; a key another action has is swapped with it, and the
// message line says so.
#include <functional>
#include <string>
#include <vector>

#include "game/match/ControlSettings.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class ControlsPanel : public BasePanel {
  DL_COMPONENT(ControlsPanel)
 public:
  dl::Button* closeBtn = nullptr;
  dl::Button* defaultsBtn = nullptr;
  // In ControlValue order; each row has the children "Minus", "Value" (a text) and "Plus".
  std::vector<dl::SceneObject*> valueRows;
  dl::Button* invertBtn = nullptr;  // its child "Label" says on or off
  dl::Button* leftHandedBtn = nullptr;
  // In ControlBinding order; each row's child "Key" is a button whose "Label" names the key.
  std::vector<dl::SceneObject*> keyRows;
  dl::Text* message = nullptr;

  void Init() override;
  void ShowPanel() override;

  // What the buttons do.
  void Step(ControlValue v, int direction);
  void ToggleInvert();
  void ToggleLeftHanded();
  void ListenForKey(ControlBinding b);
  // A key pressed while listening (the frame step passes the first key down).
  void KeyPressed(const std::string& key);
  void Defaults();
  // Hides the panel; over a paused match it goes at once, so the pause panel is usable again.
  void Close();

  const ControlSettings& settings() const { return settings_; }
  // The binding waiting for a key; Count when none.
  ControlBinding listening() const { return listening_; }

  // The texts the screen shows for a value and a switch, in the current language.
  static std::string ValueText(ControlValue v, float value);

 protected:
  void onFrame() override;

 private:
  void Changed();
  void Refresh();
  void Say(const std::string& text);

  ControlSettings settings_;
  ControlBinding listening_ = ControlBinding::Count;
};

}  // namespace game
