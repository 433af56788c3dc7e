#pragma once
// One cover of the nine-box grid: shown while its box is closed, hidden once opened.
#include "engine/core/Component.h"

namespace dl {
class SceneObject;
}

namespace game {

class GirdItem : public dl::Behaviour {
  DL_COMPONENT(GirdItem)
 public:
  int id = 0;
  int state = 0;  // 0 closed, 1 opened
  dl::SceneObject* box = nullptr;

  void InitItem();
  // 1 hides the cover, 0 shows it; any other value changes nothing.
  void UpdateState(int s);
};

}  // namespace game
