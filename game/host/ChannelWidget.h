#pragma once
// A widget whose object is shown or hidden by the channel settings, asked for on its first
// frame. Each kind says which settings it follows.
#include "engine/core/Component.h"

namespace game {

class ChannelObj;

class ChannelWidget : public dl::Behaviour {
  DL_COMPONENT(ChannelWidget)

 protected:
  virtual bool wanted(const ChannelObj& channel) const = 0;
  void onStart() override;
};

}  // namespace game
