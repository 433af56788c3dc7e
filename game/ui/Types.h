#pragma once

namespace game {
void registerUiTypes();
}  // namespace game
