#pragma once
// Reading UTF-8 one code point at a time. Malformed bytes read as U+FFFD, one byte each, so a
// broken string still lays out instead of stopping.
#include <cstddef>
#include <string_view>

namespace dl {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at byte `i` and moves `i` past it.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

}  // namespace dl
