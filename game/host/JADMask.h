#pragma once
// A mask the host can take down (its abMask reply hides the View); the mask object itself
// goes away on its first frame.
#include "engine/core/Component.h"

namespace dl {
class SceneObject;
}

namespace game {

class JADMask : public dl::Behaviour {
  DL_COMPONENT(JADMask)
 public:
  dl::SceneObject* View = nullptr;

  void Show();

 protected:
  void onStart() override;
};

}  // namespace game
