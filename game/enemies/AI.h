#pragma once
// The rifle-armed soldier of the mission mode. This holds what the mission spawner sets on a
// new soldier: its hit points, raised by level before the soldier's first frame, and its sight
// range.
#include "engine/core/Component.h"

namespace game {

class AI : public dl::Behaviour {
  DL_COMPONENT(AI)
 public:
  int hp = 100;               // maximum hit points
  float rangeAttack = 30.0f;  // sight range in metres (horizontal)
  int hhp = 0;                // current hit points

  // Current hit points back to the maximum; the spawner calls it after raising `hp`.
  void resetHP();
};

}  // namespace game
