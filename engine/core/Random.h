#pragma once
// The engine's seeded random numbers, shared by all game code like the engine's other
// class-wide facilities. `--seed` makes every draw of a run repeatable.
#include <cstdint>

namespace dl {

class Random {
 public:
  static void seed(std::uint64_t seed);
  static std::uint64_t currentSeed();
  // Integer from a to b, both ends included (a > b is read as b..a).
  static int range(int a, int b);
  // Uniform real between a and b.
  static float range(float a, float b);
  // Uniform in [0, 1].
  static float value();
  static std::uint32_t nextU32();
};

}  // namespace dl
