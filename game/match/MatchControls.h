#pragma once
// Sits on the match HUD: when the match starts it reads the saved control settings and applies
// them to the look, the camera, the sticks, the mirrored controls and the desktop keys.
#include "engine/core/Component.h"

namespace game {

class MatchControls : public dl::Behaviour {
  DL_COMPONENT(MatchControls)

 protected:
  void onStart() override;
};

}  // namespace game
