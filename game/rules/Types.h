#pragma once

namespace game {
void registerRulesTypes();
}  // namespace game
