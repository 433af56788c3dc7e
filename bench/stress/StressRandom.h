#pragma once
// The stress workload's random streams: fixed arithmetic so every engine draws the same numbers.
#include <cstdint>

namespace dl::stress {

// murmur3's 32-bit finaliser.
constexpr std::uint32_t fmix32(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

class Stream {
 public:
  // Stream ids: 1 the level, 2 the overlap points, 1000 + i enemy i, 100000 + j projectile j.
  Stream(std::uint32_t seed, std::uint32_t id) : s_(fmix32(seed + id * 0x9E3779B9u)) {}

  std::uint32_t nextU32() {
    s_ = s_ * 1664525u + 1013904223u;
    return s_;
  }
  double unit() { return static_cast<double>(nextU32() >> 8) / 16777216.0; }
  double range(double a, double b) { return a + (b - a) * unit(); }

 private:
  std::uint32_t s_;
};

}  // namespace dl::stress
