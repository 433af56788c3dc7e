#pragma once
// The ears of the world: put one on the main camera object. Each frame the mixer's listener
// takes this object's position and facing. With several enabled, the latest enabled one hears;
// with none, the listener stays at the origin looking down +Z.
#include "engine/core/Component.h"

namespace dl {

class AudioListener : public Behaviour {
  DL_COMPONENT(AudioListener)
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace dl
