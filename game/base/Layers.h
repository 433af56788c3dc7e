#pragma once
// Physics layers the game relies on (0..31). Templates set the same numbers.

namespace game::layers {

inline constexpr int kDefault = 0;
// The player's projectile templates; aiming rays leave it out, and the match start switches it
// off against itself (shots fired in one frame leave one muzzle inside each other).
inline constexpr int kPlayerShot = 8;
// Enemy projectiles: kept out of the soldiers' sight line, as the player's shots are.
inline constexpr int kEnemyShot = 9;
// The maps' ground, walls and houses: the map generator's terrain layer, the default one unless
// a map says otherwise. Enemies that walk on their own feet keep them on it.
inline constexpr int kTerrain = kDefault;
// The boss's pumpkins: a volley may start several in one spot, so the boss switches this layer
// off against itself; kept out of its sight line like the other shots.
inline constexpr int kBossShot = 10;

}  // namespace game::layers
