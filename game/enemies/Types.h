#pragma once

namespace game {
void registerEnemyTypes();
}  // namespace game
