#pragma once
// A keyboard walker for test maps: moves its object by the arrow or W A S D keys, boosted for
// the frame left shift goes down, and keeps it on the ground two metres ahead.
#include "engine/core/Component.h"

namespace game {

class PlayerControl : public dl::Behaviour {
  DL_COMPONENT(PlayerControl)
 public:
  float speed = 10.0f;
  float walk = 1.0f;
  float run = 1.5f;

 protected:
  void onStart() override;
  void onFrame() override;
};

}  // namespace game
