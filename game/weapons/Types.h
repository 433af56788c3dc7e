#pragma once
// The weapon folder's component types, registered by name for scene and template data.

namespace game {
void registerWeaponTypes();
}  // namespace game
