#pragma once
// Shows the wear in use ("CurrentWearNum", 0 to 3) on its object: one of `wears`, or none.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class WearEquip : public dl::Behaviour {
  DL_COMPONENT(WearEquip)
 public:
  std::vector<dl::SceneObject*> wears;

  void Init();

 protected:
  void onStart() override { Init(); }
};

}  // namespace game
