#pragma once
// A gun-choice control of the gun shop: its button shows gun `gunId`.
#include "engine/core/Component.h"

namespace dl {
class Button;
}

namespace game {

class GunChoice : public dl::Behaviour {
  DL_COMPONENT(GunChoice)
 public:
  int gunId = 0;
  dl::Button* button = nullptr;  // the button on this object when left empty

  void Choose();

 protected:
  void onStart() override;
};

}  // namespace game
