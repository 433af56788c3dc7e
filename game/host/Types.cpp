#include "game/host/Types.h"

#include "game/host/ClientIdeMessage.h"

namespace game {

void registerHostTypes() {
  ClientIdeMessage::staticType();
}

}  // namespace game
