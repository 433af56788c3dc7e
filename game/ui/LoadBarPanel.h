#pragma once
// What the start screen and the loading screen share: a full-screen background, and a purely
// timed bar that fades in, fills to a first step and then to full, and only then reports.
#include <functional>

#include "engine/core/Routine.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Image;
class Slider;
class Text;
}  // namespace dl

namespace game {

class LoadBarPanel : public BasePanel {
  DL_COMPONENT(LoadBarPanel)
 public:
  dl::Slider* slider = nullptr;
  dl::Image* bgImg = nullptr;
  dl::Image* fillImg = nullptr;
  dl::Text* loadText = nullptr;
  float loadSpeed = 1.0f;     // seconds of each of the two fill steps
  float loadDelay = 0.2f;     // real seconds before the bar shows
  float loadFadeTime = 1.0f;  // seconds of the caption's and the fill's fade-in
  float loadFirstStep = 0.6f;

  // Running the bar, from the host's answer until it is full.
  bool loading() const { return loading_; }

 protected:
  // Slider at 0 and hidden; fill and caption white and clear.
  void ResetBar();
  // The host's picture for the background, or none: then `missingLog` is written.
  void ShowPicture(const std::string& sprite, const char* missingLog, bool blackWithout);
  // Waits, shows the bar and runs it; `done` runs once it is full.
  void RunBar(std::function<void()> done);

 private:
  dl::Routine bar(std::function<void()> done);
  bool loading_ = false;
};

}  // namespace game
