#pragma once

namespace game {
void registerRewardTypes();
}  // namespace game
