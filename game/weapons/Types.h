#pragma once

namespace game {
void registerWeaponTypes();
}  // namespace game
