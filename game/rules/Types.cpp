#include "game/rules/Types.h"

namespace game {

void registerRulesTypes() {}

}  // namespace game
