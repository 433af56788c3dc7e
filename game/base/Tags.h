#pragma once
// Tags the game looks objects up by. Scenes and templates spell them the same way; code names
// them only through these constants, so a typo is a compile error.
#include <array>
#include <string_view>

namespace game::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kMoveStick = "Move";
inline constexpr std::string_view kLookStick = "Shoot";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kEnemy1 = "Enemy1";
inline constexpr std::string_view kEnemy2 = "Enemy2";
inline constexpr std::string_view kEnemy3 = "Enemy3";
inline constexpr std::string_view kBoss = "Boss";
inline constexpr std::string_view kBigBoss = "BigBoss";
inline constexpr std::string_view kTerrain = "Terrain";
inline constexpr std::string_view kWaypointNodes = "WPPathfinder";  // spawn and drop nodes
inline constexpr std::string_view kTempSounds = "TempSounds";
inline constexpr std::string_view kLuckyBag = "FD";
inline constexpr std::string_view kLuckyBagRain = "FDY";

// The tags the player's death sends "stopAttack" to.
inline constexpr std::array<std::string_view, 3> kFreezableEnemies{kEnemy1, kEnemy2, kEnemy3};

}  // namespace game::tags
