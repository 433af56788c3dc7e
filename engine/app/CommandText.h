#pragma once
// Internal to engine/app: how the engine's commands print numbers.
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace dl {

// Shortest %g text that reads back the same float ("0.5", "1e+08").
// Whole numbers below ten million print whole ("70", not the shorter "7e+01").
inline std::string shortFloatText(float v) {
  if (std::fabs(v) < 1e7f && v == std::trunc(v)) return fmt::format("{:.0f}", v);
  for (int precision = 1; precision <= 9; ++precision) {
    std::string s = fmt::format("{:.{}g}", v, precision);
    if (std::strtof(s.c_str(), nullptr) == v) return s;
  }
  return fmt::format("{}", v);
}

}  // namespace dl
