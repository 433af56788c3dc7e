/*
 * Turns a scene's JSON settings into a look, and evaluates its sky gradient and fog. Reading
 * starts from the defaults and overwrites them section by section; the helpers leave a value
 * untouched when its key is absent or its content unusable. Sky is read before fog because the
 * horizon colour serves as the default fog colour.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace dl {

namespace {

using json = nlohmann::json;

// Gives no value for bad input, so the caller decides what to keep. Text is scaled from bytes,
// "#FF8000" becoming about (1, 0.5, 0), while array numbers are taken as they stand. A fourth
// component is accepted but ignored.
std::optional<Vec3> parseColor(const json& v) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    unsigned rgb[3];
    for (int i = 0; i < 3; ++i) {
      const std::string part = s.substr(1 + 2 * static_cast<std::size_t>(i), 2);
      // Checked before converting because `std::stoul` throws on text without digits and would
      // accept a sign or leading space.
      if (part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
      rgb[i] = static_cast<unsigned>(std::stoul(part, nullptr, 16));
    }
    return Vec3(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2])) / 255.0f;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Vec3 c;
    for (int i = 0; i < 3; ++i) {
      if (!v[static_cast<std::size_t>(i)].is_number()) return std::nullopt;
      c[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
    return c;
  }
  return std::nullopt;
}

// Reads single keys and logs the bad ones. It holds only a view of `where`, so that text must
// outlive it.
class Reader {
 public:
  explicit Reader(std::string_view where) : where_(where) {}

  void color(const json& obj, const char* group, const char* key, Vec3& out) {
    if (!obj.contains(key)) return;
    if (auto c = parseColor(obj[key]))
      out = *c;
    else
      bad(group, key, "a colour \"#RRGGBB\" or [r, g, b]", obj[key]);
  }
  void number(const json& obj, const char* group, const char* key, float& out, float min) {
    if (!obj.contains(key)) return;
    const json& v = obj[key];
    // The type test must come first: `get<float>` throws on a value such as a string.
    if (v.is_number() && v.get<float>() >= min)
      out = v.get<float>();
    else
      bad(group, key, min > 0.0f ? "a positive number" : "a number of at least 0", v);
  }
  void bad(const char* group, const std::string& key, const char* expected, const json& found) {
    log::error("{}: settings/{}/{}: expected {}, found {}", where_, group, key, expected, found.dump());
  }

 private:
  std::string_view where_;
};

}  // namespace

RenderSettings RenderSettings::fromSceneSettings(std::string_view text, std::string_view where) {
  RenderSettings s;
  // The `false` turns off exceptions; malformed text comes back as a discarded value and is
  // handled below.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log::error("{}: scene settings are not a JSON object; default look used", where);
    return s;
  }
  Reader r(where);
  if (const auto it = root.find("sky"); it != root.end() && it->is_object()) {
    r.color(*it, "sky", "zenith", s.zenith);
    r.color(*it, "sky", "horizon", s.horizon);
    r.color(*it, "sky", "ground", s.ground);
  }
  s.fogColor = s.horizon;  // fog melts into the horizon unless told otherwise
  if (const auto it = root.find("fog"); it != root.end() && it->is_object()) {
    if (it->contains("mode")) {
      const json& m = (*it)["mode"];
      const std::string mode = m.is_string() ? m.get<std::string>() : "";
      if (mode == "none")
        s.fogMode = FogMode::None;
      else if (mode == "linear")
        s.fogMode = FogMode::Linear;
      else if (mode == "exp")
        s.fogMode = FogMode::Exponential;
      else if (mode == "exp2")
        s.fogMode = FogMode::ExponentialSquared;
      else
        r.bad("fog", "mode", "\"none\", \"linear\", \"exp\" or \"exp2\"", m);
    }
    r.color(*it, "fog", "color", s.fogColor);
    r.number(*it, "fog", "start", s.fogStart, 0.0f);
    r.number(*it, "fog", "end", s.fogEnd, 0.0f);
    r.number(*it, "fog", "density", s.fogDensity, 0.0f);
    // Linear fog divides by end minus start, so the end must lie beyond it. A start of 400 with
    // the default end of 320 moves the end to 401.
    if (s.fogEnd <= s.fogStart) s.fogEnd = s.fogStart + 1.0f;
  }
  if (const auto it = root.find("ambient"); it != root.end() && it->is_object()) {
    r.color(*it, "ambient", "sky", s.ambientSky);
    r.color(*it, "ambient", "ground", s.ambientGround);
    // The factor is not stored but multiplied into both colours, including defaults the scene did
    // not override.
    float intensity = 1.0f;
    r.number(*it, "ambient", "intensity", intensity, 0.0f);
    s.ambientSky *= intensity;
    s.ambientGround *= intensity;
  }
  if (const auto it = root.find("palette"); it != root.end() && it->is_object()) {
    for (const auto& [key, value] : it->items()) {
      // One bad entry is logged and skipped; the other palette entries still apply.
      const auto slot = paletteSlotFromName(key);
      if (!slot || *slot == PaletteSlot::None) {
        r.bad("palette", key, "a palette slot name (wall, roof, ground, ...) as key", json(key));
        continue;
      }
      if (auto c = parseColor(value))
        s.palette[*slot] = *c;
      else
        r.bad("palette", key, "a colour \"#RRGGBB\" or [r, g, b]", value);
    }
  }
  return s;
}

Vec3 RenderSettings::skyColor(const Vec3& direction) const {
  const float len = glm::length(direction);
  // A zero-length direction counts as level and gives the horizon colour instead of dividing by
  // zero.
  const float t = len > 0.0f ? std::clamp(direction.y / len, -1.0f, 1.0f) : 0.0f;
  // The square root makes the colour change fastest near the horizon: at t = 0.25 it is already
  // halfway to the zenith. Below the horizon the ground colour is complete at t = -1/6, about 10
  // degrees down.
  if (t >= 0.0f) return glm::mix(horizon, zenith, std::sqrt(t));
  return glm::mix(horizon, ground, std::clamp(-t * 6.0f, 0.0f, 1.0f));
}

// With the default range of 60 to 320, linear fog at 190 leaves (320 - 190) / 260 = 0.5. At
// density 0.01 both exponential modes leave 0.37 at 100 metres; the squared one is clearer before
// that and thicker beyond.
float RenderSettings::fogFactor(float d) const {
  switch (fogMode) {
    case FogMode::None:
      return 1.0f;
    case FogMode::Linear:
      return std::clamp((fogEnd - d) / (fogEnd - fogStart), 0.0f, 1.0f);
    case FogMode::Exponential:
      return std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared:
      return std::exp(-(fogDensity * d) * (fogDensity * d));
  }
  return 1.0f;
}

}  // namespace dl
