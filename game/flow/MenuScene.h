#pragma once
// The menu scene's entry on the panel layer: time runs, the main panel shows, and a moment later
// the host hears that the main menu was reached.
#include "engine/core/Component.h"

namespace game {

class MenuScene : public dl::Behaviour {
  DL_COMPONENT(MenuScene)
 public:
  float reportDelay = 0.5f;  // seconds before the host hears of the main menu

  void ReportMenu();

 protected:
  void onStart() override;
  // Left without the hub's own way out (a jump to another scene): the hub goes with its scene.
  void onDestroy() override;
};

}  // namespace game
