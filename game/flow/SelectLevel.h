#pragma once
// Mission-mode level choice on the chosen map: a level is playable once the one before it has
// been won. The scene's buttons decide how many levels a map has.
#include "engine/core/Component.h"

namespace dl {
class Transform;
}

namespace game {

class SelectLevel : public dl::Behaviour {
  DL_COMPONENT(SelectLevel)
 public:
  dl::Transform* arrButton = nullptr;  // "Canvas/Image/Panel/GameObject"; child i is level i + 1
  int levelPass = 1;                   // highest playable level of the current map

  void clickLevel(int level);
  void clickBack();

 protected:
  void onStart() override;
};

}  // namespace game
