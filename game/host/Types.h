#pragma once

namespace game {
void registerHostTypes();
}  // namespace game
