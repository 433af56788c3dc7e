#pragma once
// Clips keyframed from functions of time: each channel is sampled at evenly spaced keys and
// written in the clip set format the engine's loader reads.
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace riggen {

using V3 = std::array<float, 3>;
using Curve = std::function<V3(float t)>;

enum class Wrap { Once, Loop, ClampForever };

struct ClipDef {
  std::string name;
  float length = 1.0f;
  Wrap wrap = Wrap::Once;
  int keys = 12;                                         // segments over the length
  std::vector<std::pair<std::string, Curve>> rotations;  // Euler degrees
  std::vector<std::pair<std::string, Curve>> positions;  // local position
  std::string summary;                                   // one line for the docs table

  ClipDef& rot(std::string bone, Curve c) {
    rotations.emplace_back(std::move(bone), std::move(c));
    return *this;
  }
  ClipDef& pos(std::string bone, Curve c) {
    positions.emplace_back(std::move(bone), std::move(c));
    return *this;
  }
};

// Rounded to 4 decimals so the text stays short and identical across runs.
double rounded(float v);
nlohmann::ordered_json vec(const V3& v);
nlohmann::ordered_json clipJson(const ClipDef& clip);
nlohmann::ordered_json clipSetJson(const std::vector<ClipDef>& clips);
const char* wrapName(Wrap w);

}  // namespace riggen
