/*
 * One table ties the scene keys to the settings members and their limits, and parsing, checking
 * and hashing all walk it in the same order. A setting therefore takes part in all three once it
 * has a row, and in none without one. Parsing starts from the defaults and replaces a member only
 * after its value passes the type and range tests.
 */
#include "engine/nav/NavSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

namespace dl {
namespace {

// Bump when the bake itself changes, so caches made by older code are rebuilt.
// 2: closed boxes are solid, the floor they enclose is no longer walkable.
constexpr std::uint32_t kBakeRevision = 2;

// The variant records whether the member is a float or an int, which later picks the JSON type
// test and the hash encoding. Limits are floats for both kinds and are compared as doubles.
struct Key {
  const char* name;
  std::variant<float NavSettings::*, int NavSettings::*> member;
  float min;
  float max;
};

// The scene keys, in hashing order. Limits keep a designer's typo from hanging the bake.
const Key kKeys[] = {
    {"navCellSize", &NavSettings::cellSize, 0.01f, 10.0f},
    {"navCellHeight", &NavSettings::cellHeight, 0.01f, 10.0f},
    {"navAgentHeight", &NavSettings::agentHeight, 0.01f, 100.0f},
    {"navAgentRadius", &NavSettings::agentRadius, 0.0f, 50.0f},
    {"navMaxClimb", &NavSettings::maxClimb, 0.0f, 100.0f},
    {"navMaxSlope", &NavSettings::maxSlope, 0.0f, 90.0f},
    {"navRegionMinSize", &NavSettings::regionMinSize, 0.0f, 1000.0f},
    {"navRegionMergeSize", &NavSettings::regionMergeSize, 0.0f, 1000.0f},
    {"navEdgeMaxLength", &NavSettings::edgeMaxLength, 0.0f, 1000.0f},
    {"navEdgeMaxError", &NavSettings::edgeMaxError, 0.1f, 100.0f},
    {"navVertsPerPoly", &NavSettings::vertsPerPoly, 3.0f, 6.0f},
    {"navDetailSampleDistance", &NavSettings::detailSampleDistance, 0.0f, 1000.0f},
    {"navDetailSampleMaxError", &NavSettings::detailSampleMaxError, 0.0f, 1000.0f},
};

}  // namespace

NavSettings NavSettings::fromSceneSettings(const std::string& json) {
  NavSettings s;
  // The false argument turns a syntax error into a discarded value instead of an exception.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::warn("nav settings: scene settings are not a JSON object; using the defaults");
    return s;
  }
  for (const Key& k : kKeys) {
    auto it = doc.find(k.name);
    if (it == doc.end()) continue;
    const bool wantInt = std::holds_alternative<int NavSettings::*>(k.member);
    // A whole number is accepted for a float setting, but 6.0 is refused for navVertsPerPoly
    // because JSON stores it as a float.
    const bool typeOk = wantInt ? it->is_number_integer() : it->is_number();
    const double v = typeOk ? it->get<double>() : 0.0;
    if (!typeOk || v < k.min || v > k.max) {
      log::warn("nav settings: '{}' must be {} from {} to {}, found {}; keeping {}", k.name,
                wantInt ? "an integer" : "a number", k.min, k.max, it->dump(),
                std::visit([&](auto m) { return fmt::format("{}", s.*m); }, k.member));
      continue;
    }
    std::visit(
        [&](auto m) {
          using T = std::remove_reference_t<decltype(s.*m)>;
          s.*m = static_cast<T>(v);
        },
        k.member);
  }
  return s;
}

std::string NavSettings::problem() const {
  for (const Key& k : kKeys) {
    const double v = std::visit([&](auto m) { return static_cast<double>(this->*m); }, k.member);
    // Written as a negated in-range test so that NaN, which fails both comparisons, is reported
    // too.
    if (!(v >= k.min && v <= k.max))
      return fmt::format("{} is {}, expected {} to {}", k.name, v, k.min, k.max);
  }
  return {};
}

// Values are fed in table order without their names, so reordering rows changes the hash and
// invalidates existing cache entries, just as a new revision does.
std::uint64_t NavSettings::hash() const {
  Fnv1a h;
  h.u32(kBakeRevision);
  for (const Key& k : kKeys)
    std::visit(
        [&](auto m) {
          if constexpr (std::is_same_v<decltype(m), int NavSettings::*>)
            h.i32(this->*m);
          else
            h.f32(this->*m);
        },
        k.member);
  return h.value();
}

}  // namespace dl
