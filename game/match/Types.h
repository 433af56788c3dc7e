#pragma once

namespace game {
void registerMatchTypes();
}  // namespace game
