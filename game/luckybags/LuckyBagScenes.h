#pragma once
// The objects the host's pushes create (templates "UI/RP" and "UI/LBR"): each shows its panel
// on its first frame, and the panel destroys it again when it closes.
#include "engine/core/Component.h"

namespace game {

class FDScene : public dl::Behaviour {
  DL_COMPONENT(FDScene)
 protected:
  void onStart() override;
};

class FDYScene : public dl::Behaviour {
  DL_COMPONENT(FDYScene)
 protected:
  void onStart() override;
};

}  // namespace game
