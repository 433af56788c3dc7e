#include "game/rewards/Types.h"

namespace game {

void registerRewardTypes() {}

}  // namespace game
