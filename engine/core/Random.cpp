#include "engine/core/Random.h"

#include <utility>

namespace dl {
namespace {

// xoshiro128** seeded through splitmix64: small, fast, and identical on every platform.
struct State {
  std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
  std::uint64_t seed = 0;
};

State& state() {
  static State st;
  return st;
}

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::seed(std::uint64_t seed) {
  State& st = state();
  st.seed = seed;
  std::uint64_t x = seed;
  for (int i = 0; i < 2; ++i) {
    const std::uint64_t v = splitmix(x);
    st.s[i * 2] = static_cast<std::uint32_t>(v);
    st.s[i * 2 + 1] = static_cast<std::uint32_t>(v >> 32);
  }
}

std::uint64_t Random::currentSeed() {
  return state().seed;
}

std::uint32_t Random::nextU32() {
  std::uint32_t* s = state().s;
  const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int Random::range(int a, int b) {
  if (a > b) std::swap(a, b);
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
  const std::uint64_t pick = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
  return static_cast<int>(a + static_cast<std::int64_t>(pick));
}

// 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
float Random::value() {
  return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::range(float a, float b) {
  return a + (b - a) * value();
}

}  // namespace dl
