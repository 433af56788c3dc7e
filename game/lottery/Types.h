#pragma once

namespace game {
void registerLotteryTypes();
}  // namespace game
