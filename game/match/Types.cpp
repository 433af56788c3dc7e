#include "game/match/Types.h"

namespace game {

void registerMatchTypes() {}

}  // namespace game
