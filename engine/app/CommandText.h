#pragma once
// Internal to engine/app: how the engine's commands print numbers.
#include <fmt/format.h>

#include <cstdlib>
#include <string>

namespace dl {

// Shortest %g text that reads back the same float ("0.5", "1e+08").
inline std::string shortFloatText(float v) {
  for (int precision = 1; precision <= 9; ++precision) {
    std::string s = fmt::format("{:.{}g}", v, precision);
    if (std::strtof(s.c_str(), nullptr) == v) return s;
  }
  return fmt::format("{}", v);
}

}  // namespace dl
