/*
 * Compares the channel with the three oppo values; the remaining channels, Null included, show the
 * widget.
 */
#include "game/host/AdShowTurn.h"

#include "game/host/ChannelObj.h"

namespace game {

DL_REGISTER_COMPONENT(AdShowTurn, ChannelWidget) {}

bool AdShowTurn::wanted(const ChannelObj& c) const {
  const Channel ch = c.initChannel();
  return ch != Channel::oppo && ch != Channel::oppo_rpk && ch != Channel::oppo_o_rpk;
}

}  // namespace game
