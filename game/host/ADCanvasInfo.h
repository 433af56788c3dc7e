#pragma once
// The native-ad view: the host's native ad drawn over the game.
#include "game/host/NativeAdView.h"

namespace game {

class ADCanvasInfo : public NativeAdView {
  DL_COMPONENT(ADCanvasInfo)

 protected:
  const char* reportPrefix() const override { return ""; }
};

}  // namespace game
