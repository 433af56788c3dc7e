#pragma once
// Asks the host for an icon ad on its first frame.
#include "engine/core/Component.h"

namespace game {

class AdShowNotBtnView : public dl::Behaviour {
  DL_COMPONENT(AdShowNotBtnView)

 protected:
  void onStart() override;
};

}  // namespace game
