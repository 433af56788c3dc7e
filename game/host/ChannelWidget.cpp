#include "game/host/ChannelWidget.h"

#include "engine/core/SceneObject.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"

namespace game {

DL_REGISTER_COMPONENT(ChannelWidget, dl::Behaviour) {}

void ChannelWidget::onStart() {
  // The reply may come after the widget is gone (a scene change): it then changes nothing.
  dl::Ref<ChannelWidget> self(this);
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& c) {
                             if (ChannelWidget* w = self.get()) w->object().setActive(w->wanted(c));
                           }));
}

}  // namespace game
