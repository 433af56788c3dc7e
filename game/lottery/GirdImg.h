#pragma once
// The prize picture under one cover of the nine-box grid: invisible (scale 0) until its box is
// opened, then grown to full size.
#include "engine/core/Component.h"

namespace dl {
class Image;
}

namespace game {

class GirdImg : public dl::Behaviour {
  DL_COMPONENT(GirdImg)
 public:
  int id = 0;
  // The prize kind, 1 coins or 2 stamina: the field "type" (the C++ name type() is the component's).
  int rewardType = 1;
  int state = 0;
  dl::Image* reward = nullptr;
  float showTime = 1.0f;  // seconds of the reveal, on the real clock

  void InitItem();
  void ShowImg();
};

}  // namespace game
