#include "game/shops/Types.h"

namespace game {

void registerShopTypes() {}

}  // namespace game
