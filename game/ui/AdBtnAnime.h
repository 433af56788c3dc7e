#pragma once
// An endless wobble for an advertising button.
#include "engine/core/Component.h"

namespace game {

class AdBtnAnime : public dl::Behaviour {
  DL_COMPONENT(AdBtnAnime)
 public:
  float fadeTime = 1.0f;  // seconds per half swing

 protected:
  void onStart() override;
};

}  // namespace game
