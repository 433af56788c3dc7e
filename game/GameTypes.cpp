#include "game/GameTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/host/Types.h"
#include "game/ui/Types.h"

namespace game {

void registerGameTypes() {
  dl::registerUiTypes();
  registerUiTypes();
  registerHostTypes();
}

}  // namespace game
