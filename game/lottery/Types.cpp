#include "game/lottery/Types.h"

namespace game {

void registerLotteryTypes() {}

}  // namespace game
