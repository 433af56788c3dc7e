#pragma once
// Keys of the shared object pool: the tag of a pooled template and of every copy of it.
#include <array>
#include <string_view>

namespace game::pool {

inline constexpr std::string_view kBullet = "Bullet";
inline constexpr std::string_view kBulletRocket = "BulletRocket";
inline constexpr std::string_view kPumpkin = "Pumpkin";  // the player's grenade
inline constexpr std::string_view kBlood = "Blood";
inline constexpr std::string_view kSmoke = "Smoke";
inline constexpr std::string_view kExplosion = "Explosion";
inline constexpr std::string_view kTextEffect = "TextEffect";
inline constexpr std::string_view kBulletEnemy = "BulletEnemy";
inline constexpr std::string_view kBossPumpkin = "BossPumpkin";
inline constexpr std::string_view kEnemy1 = "Enemy1";
inline constexpr std::string_view kEnemy2 = "Enemy2";
inline constexpr std::string_view kEnemy3 = "Enemy3";

// The endless spawner's keys, by enemy kind 1..3 ("Enemy" + n).
inline constexpr std::array<std::string_view, 3> kEndlessEnemies{kEnemy1, kEnemy2, kEnemy3};

}  // namespace game::pool
