#pragma once
// An entry of a skin or wear list: its id and its state as stored under the shop's prefix + id
// (0 not owned, 1 owned, 2 in use). UpdateState keeps the state and sets the buttons.
#include "engine/core/Component.h"

namespace game {

class StateItem : public dl::Behaviour {
  DL_COMPONENT(StateItem)
 public:
  int id = 0;
  int state = 0;

  virtual void UpdateState(int state) = 0;
};

}  // namespace game
