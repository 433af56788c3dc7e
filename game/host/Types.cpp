#include "game/host/Types.h"

#include "game/host/ClientIdeMessage.h"
#include "game/host/JPrivacyPolicy.h"

namespace game {

void registerHostTypes() {
  ClientIdeMessage::staticType();
  JPrivacyPolicy::staticType();
  JPPDetails::staticType();
  JOperateFunction::staticType();
}

}  // namespace game
