/*
 * Turns clips defined by curve functions into the ordered JSON of a clip set. clipSetJson wraps
 * the list, clipJson builds one clip, and keysOf calls each curve at evenly spaced times. Every
 * float passes through rounded on its way into the JSON.
 */
#include "ClipWriter.h"

#include <cmath>

namespace riggen {

double rounded(float v) {
  // Scaling in double drops the float's stray digits: 0.93f widens to about 0.930000007 and comes
  // back as 0.93.
  double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

nlohmann::ordered_json vec(const V3& v) {
  return nlohmann::ordered_json::array({rounded(v[0]), rounded(v[1]), rounded(v[2])});
}

const char* wrapName(Wrap w) {
  switch (w) {
    case Wrap::Loop:
      return "loop";
    case Wrap::ClampForever:
      return "clampForever";
    case Wrap::Once:
      break;
  }
  return "once";
}

namespace {

nlohmann::ordered_json keysOf(const ClipDef& clip, const Curve& curve, const char* valueKey) {
  auto keys = nlohmann::ordered_json::array();
  // Both ends are keyed, so 12 segments give 13 keys.
  for (int i = 0; i <= clip.keys; ++i) {
    // The last key sits exactly on the length, never past it after rounding.
    const float t =
        i == clip.keys ? clip.length : clip.length * static_cast<float>(i) / static_cast<float>(clip.keys);
    nlohmann::ordered_json key;
    key["time"] = rounded(t);
    key[valueKey] = vec(curve(t));
    keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace

nlohmann::ordered_json clipJson(const ClipDef& clip) {
  nlohmann::ordered_json out;
  out["name"] = clip.name;
  out["length"] = rounded(clip.length);
  out["wrap"] = wrapName(clip.wrap);
  nlohmann::ordered_json tracks = nlohmann::ordered_json::object();
  // Indexing by bone creates the track on first use, so a bone with both channels gets one track.
  // A bone listed twice in the same list keeps its later curve.
  for (const auto& [bone, curve] : clip.positions) tracks[bone]["position"] = keysOf(clip, curve, "value");
  for (const auto& [bone, curve] : clip.rotations) tracks[bone]["rotation"] = keysOf(clip, curve, "euler");
  out["tracks"] = std::move(tracks);
  return out;
}

nlohmann::ordered_json clipSetJson(const std::vector<ClipDef>& clips) {
  nlohmann::ordered_json out;
  out["// generated"] = "written by tools/riggen; edit the generator, not this file";
  auto list = nlohmann::ordered_json::array();
  for (const ClipDef& c : clips) list.push_back(clipJson(c));
  out["clips"] = std::move(list);
  return out;
}

}  // namespace riggen
