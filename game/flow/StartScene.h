#pragma once
// The start scene's entry: time runs, and the start screen's loading bar leads to the menu.
#include "engine/core/Component.h"

namespace game {

class StartScene : public dl::Behaviour {
  DL_COMPONENT(StartScene)
 protected:
  void onStart() override;
  // Left before the bar was full (a jump to another scene): the start screen goes with it.
  void onDestroy() override;
};

}  // namespace game
