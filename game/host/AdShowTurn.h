#pragma once
// Hidden on the oppo stores (oppo, oppo_rpk, oppo_o_rpk), shown everywhere else.
#include "game/host/ChannelWidget.h"

namespace game {

class AdShowTurn : public ChannelWidget {
  DL_COMPONENT(AdShowTurn)

 protected:
  bool wanted(const ChannelObj& c) const override;
};

}  // namespace game
