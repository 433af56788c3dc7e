#pragma once
// The match record: one set of match-wide values for the whole process, read and written by
// every scene. Nothing here is saved by itself; screens persist what they own.
#include <array>
#include <string>

namespace game {

// Ammunition totals of a fresh match, by gun index (Pistol, Ak47, M4a1, M4a12, 2Gun, ShotGun).
inline constexpr std::array<int, 6> kInitialBullets{100, 50, 50, 60, 50, 5};
inline constexpr int kInitialGrenades = 3;

struct Static {
  static inline bool isMissionMode = true;
  static inline int score = 0;
  static inline float sensitivity = 0.5f;
  static inline int numGrenade = kInitialGrenades;
  static inline std::array<bool, 6> hasGun{true, true, true, true, true, true};
  static inline std::array<int, 6> bullet = kInitialBullets;
  static inline int level = 1;
  static inline int mapCurrent = 1;
  static inline std::string sceneMissionName = "scene01a";
  static inline std::string sceneName = "scene1";
  static inline int numKilledEnemy = 0;
  static inline bool autoFire = true;

  // A fresh match: score, ammunition (a new array), grenades and level. Mode, ownership, kill
  // count, sensitivity, aim switch, map and scene names stay as they are.
  static void resetParam();

  // Back to the program-start values (tests and a clean restart only; the game never calls it).
  static void restoreStartValues();
};

}  // namespace game
