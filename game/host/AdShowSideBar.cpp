/*
 * Answers ChannelWidget's wanted() with the channel's showSideCard() value.
 */
#include "game/host/AdShowSideBar.h"

#include "game/host/ChannelObj.h"

namespace game {

DL_REGISTER_COMPONENT(AdShowSideBar, ChannelWidget) {}

bool AdShowSideBar::wanted(const ChannelObj& c) const {
  return c.showSideCard();
}

}  // namespace game
