/*
 * Answers ChannelWidget's wanted() with the channel's showAdIcon() value.
 */
#include "game/host/AdShowIcon.h"

#include "game/host/ChannelObj.h"

namespace game {

DL_REGISTER_COMPONENT(AdShowIcon, ChannelWidget) {}

bool AdShowIcon::wanted(const ChannelObj& c) const {
  return c.showAdIcon();
}

}  // namespace game
