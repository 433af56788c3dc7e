#pragma once

namespace game {
void registerLuckyBagTypes();
}  // namespace game
