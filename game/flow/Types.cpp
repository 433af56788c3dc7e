#include "game/flow/Types.h"

namespace game {

void registerFlowTypes() {}

}  // namespace game
