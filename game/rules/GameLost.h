#pragma once
// A loss volume: a trigger that ends the mission as lost when anything enters it (the player
// falling off the map, or a soldier; there is no tag test).
#include "engine/core/Component.h"

namespace game {

class GameLost : public dl::Behaviour {
  DL_COMPONENT(GameLost)
 protected:
  void onTriggerEnter(dl::Component& otherCollider) override;
};

}  // namespace game
