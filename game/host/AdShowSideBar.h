#pragma once
// Shown only when the channel has a side card (showSideCard).
#include "game/host/ChannelWidget.h"

namespace game {

class AdShowSideBar : public ChannelWidget {
  DL_COMPONENT(AdShowSideBar)

 protected:
  bool wanted(const ChannelObj& c) const override;
};

}  // namespace game
