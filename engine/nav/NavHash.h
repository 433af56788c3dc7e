#pragma once
// Content hashes for the navmesh cache: 64-bit FNV-1a over explicit little-endian bytes, so a
// key written on one machine names the same content on another.
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/core/Math.h"

namespace dl {

class Fnv1a {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
  }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
  std::uint64_t value() const { return h_; }

 private:
  void byte(unsigned char b) {
    h_ ^= b;
    h_ *= 0x100000001b3ull;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// A hash of level geometry for callers that have nothing better (a scene file's own hash is
// cheaper when the triangles come straight from it).
std::uint64_t hashGeometry(std::span<const Vec3> vertices, std::span<const int> indices);

}  // namespace dl
