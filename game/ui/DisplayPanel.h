#pragma once
// The display screen, opened from the settings and pause panels: the 3D view's render scale
// (the overlay always stays at full resolution), the automatic scale, vsync and the frame cap.
// Every row goes through the engine's drawing cvars, so each change is stored under the same
// keys and applied at once, exactly as typing it at the console would.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Console;
class Cvar;
class Text;
}  // namespace dl

namespace game {

class DisplayPanel : public BasePanel {
  DL_COMPONENT(DisplayPanel)
 public:
  dl::Button* closeBtn = nullptr;
  dl::Button* defaultsBtn = nullptr;
  dl::SceneObject* scaleRow = nullptr;  // children "Minus", "Value" (a text) and "Plus"
  dl::Button* autoBtn = nullptr;        // its child "Label" says on or off
  dl::Button* vsyncBtn = nullptr;
  dl::Button* capBtn = nullptr;  // each tap goes on to the next cap of frameCaps; its "Label" names it
  dl::Text* message = nullptr;
  // Tunables: one step of the scale row, and the caps the cap button goes through (0 is none).
  float scaleStep = 0.05f;
  std::vector<int> frameCaps = {0, 30, 60, 90, 120, 144};

  void Init() override;
  void ShowPanel() override;

  // What the buttons do.
  void StepScale(int direction);
  void ToggleAuto();
  void ToggleVsync();
  void NextCap();
  // 100%, automatic scale off, vsync on, no cap: the cvars' own defaults.
  void Defaults();
  // Hides the panel; over a paused match it goes at once, so the pause panel is usable again.
  void Close();

  // The scale the row steps to from `scale`, on the grid of `step` within [lo, hi]: a value off
  // the grid (typed at the console) goes to the grid point on that side first.
  static float SteppedScale(float scale, float step, int direction, float lo, float hi);
  // The cap after `current` in `caps` (ascending), wrapping to the first after the last; a cap
  // not in the list goes to the next larger one.
  static int NextCapOf(int current, const std::vector<int>& caps);
  // The texts the screen shows, in the current language.
  static std::string ScaleText(float scale);
  static std::string CapText(int cap);

 protected:
  void onFrame() override;

 private:
  dl::Console* console() const;
  dl::Cvar* cvar(const char* name) const;
  // The scale the 3D view is drawn at now: the automatic one while that mode is on.
  float scaleInEffect() const;
  void Refresh();
  void Say(const std::string& text);

  int shownPercent_ = -1;
};

}  // namespace game
