#pragma once

namespace game {
void registerBaseTypes();
}  // namespace game
