#pragma once
// The panel layer's scene transition: a loading bar over the switch. It lives on the panel
// canvas, so it survives the load its action makes and fades out over the next scene.
#include <functional>
#include <string>

#include "game/ui/LoadBarPanel.h"

namespace dl {
class World;
}

namespace game {

class LoadPanel : public LoadBarPanel {
  DL_COMPONENT(LoadPanel)
 public:
  void Init() override {}
  // No opening animation: the panel only appears, with an empty bar.
  void ShowPanel() override;

  // Runs the bar after the host's loading picture (or none); when it is full runs `action`,
  // hides this panel and tells the ad facade loading ended.
  void GoMain(std::function<void()> action);

  // The whole transition: shows this panel and goes to `scene` when the bar is full.
  static void LoadThroughBar(dl::World& world, std::string scene);

 private:
  // A second GoMain before the bar is full replaces the action: one bar, the latest target.
  std::function<void()> action_;
  bool pending_ = false;
};

}  // namespace game
