#pragma once
// Shown only when the channel shows ad icons (showAdIcon).
#include "game/host/ChannelWidget.h"

namespace game {

class AdShowIcon : public ChannelWidget {
  DL_COMPONENT(AdShowIcon)

 protected:
  bool wanted(const ChannelObj& c) const override;
};

}  // namespace game
