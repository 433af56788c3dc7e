/*
 * Turns JSON text into a ClipSet by descending through it: parseSet hands each array element to
 * parseClip, which hands each bone to parseTrack, and that picks the key parser for the channel.
 * Each level extends the JSON pointer it was given, so a failure deep down already knows its
 * place. The shared state is the parser's error: the first failure fills it, and the loops above
 * test it and stop. Parsing is strict, so an unknown key is an error unless it is marked as a
 * comment. On failure the clips read so far are dropped.
 */
#include "engine/anim/ClipLoader.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/JsonText.h"

namespace dl {

using nlohmann::json;

// Scans in order and gives a null pointer when no name matches. The result shares ownership, so a
// clip can outlive its set.
std::shared_ptr<const AnimationClip> ClipSet::find(std::string_view name) const {
  for (const auto& c : clips)
    if (c->name == name) return c;
  return nullptr;
}

namespace {

// A key inside a JSON pointer: bone paths contain '/', which a pointer spells "~1".
std::string pointerToken(const std::string& key) {
  // One pass over the input, so the '~' that an escape adds is not escaped again: "a/~b" becomes
  // "a~1~0b".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// rfind from position 0 can match only at the start, so "_note" is a comment and "my_note" is not.
bool isComment(const std::string& key) {
  return key.rfind("//", 0) == 0 || key.rfind('_', 0) == 0;
}

std::string formatNumber(float v) {
  std::ostringstream ss;
  ss << v;
  return ss.str();
}

// Serves one document: error is not cleared once set, and file_ only refers to the caller's
// string, which must outlive the parser. A failed parse can leave its output half filled, so
// callers test error before using it.
class ClipParser {
 public:
  explicit ClipParser(const std::string& file) : file_(file) {}

  std::optional<DataError> error;

  void parseSet(const json& root, ClipSet& out) {
    if (!root.is_object()) return fail("", "expected an object with \"clips\", found " + describeJson(root));
    // Unknown keys are checked before the missing "clips", so a misspelt "clip" is reported as the
    // wrong key it is.
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it.key() != "clips" && !isComment(it.key()))
        return fail("/" + pointerToken(it.key()), "expected only \"clips\"; found key '" + it.key() + "'");
    if (!root.contains("clips")) return fail("/clips", "expected an array of clips, found nothing");
    const json& clips = root["clips"];
    if (!clips.is_array()) return fail("/clips", "expected an array of clips, found " + describeJson(clips));
    for (std::size_t i = 0; i < clips.size() && !error; ++i) {
      auto clip = std::make_shared<AnimationClip>();
      const std::string ptr = "/clips/" + std::to_string(i);
      parseClip(clips[i], ptr, *clip);
      if (error) break;
      // The new clip is not in the set yet, so a match is an earlier one. Names must be unique
      // because find stops at the first match and would never reach a later duplicate.
      if (out.find(clip->name))
        return fail(ptr + "/name",
                    "expected a name no other clip of this file uses, found \"" + clip->name + "\"");
      out.clips.push_back(std::move(clip));
    }
  }

 private:
  void fail(const std::string& ptr, std::string expected) {
    if (!error) error = DataError{file_, ptr, std::move(expected)};
  }

  // Reads a double first so the range is tested before narrowing. The limit lies just under the
  // largest float, about 3.4e38, so 1e39 is refused instead of overflowing in the cast. On failure
  // out is left alone.
  bool number(const json& v, const std::string& ptr, float& out, const char* what = "a number") {
    if (!v.is_number())
      return fail(ptr, std::string("expected ") + what + ", found " + describeJson(v)), false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 3.0e38)
      return fail(ptr, std::string("expected ") + what + " in float range, found " + describeJson(v)), false;
    out = static_cast<float>(d);
    return true;
  }

  // N comes from the caller's array, so the length demanded of the JSON matches the space written
  // to. A bad element is reported under its own index.
  template <int N>
  bool numbers(const json& v, const std::string& ptr, float (&out)[N]) {
    if (!v.is_array() || v.size() != N)
      return fail(ptr, "expected an array of " + std::to_string(N) + " numbers, found " + describeJson(v)),
             false;
    for (int i = 0; i < N; ++i)
      if (!number(v[static_cast<std::size_t>(i)], ptr + "/" + std::to_string(i), out[i])) return false;
    return true;
  }

  void parseClip(const json& j, const std::string& ptr, AnimationClip& clip) {
    if (!j.is_object()) return fail(ptr, "expected a clip object, found " + describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k != "name" && k != "length" && k != "wrap" && k != "tracks" && !isComment(k))
        return fail(ptr + "/" + pointerToken(k),
                    "expected one of name, length, wrap, tracks; found key '" + k + "'");
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      return fail(ptr + "/name", "expected a clip name (a non-empty string), found " +
                                     (j.contains("name") ? describeJson(j["name"]) : std::string("nothing")));
    clip.name = j["name"].get<std::string>();

    // The length is read before the tracks, wherever it stands in the file, because their keys are
    // checked against it.
    bool explicitLength = false;
    if (j.contains("length")) {
      if (!number(j["length"], ptr + "/length", clip.length, "a length in seconds")) return;
      if (clip.length < 0.0f)
        return fail(ptr + "/length", "expected a length of 0 or more, found " + describeJson(j["length"]));
      explicitLength = true;
    }
    if (j.contains("wrap")) {
      const json& w = j["wrap"];
      // A wrap that is not a string becomes an empty name, which matches no mode and so ends in
      // the same error as an unknown word.
      const std::string name = w.is_string() ? w.get<std::string>() : std::string();
      if (name == "once")
        clip.wrapMode = WrapMode::Once;
      else if (name == "loop")
        clip.wrapMode = WrapMode::Loop;
      else if (name == "clampForever")
        clip.wrapMode = WrapMode::ClampForever;
      else
        return fail(ptr + "/wrap", "expected one of once, loop, clampForever; found " + describeJson(w));
    }
    if (!j.contains("tracks"))
      return fail(ptr + "/tracks", "expected an object of bone tracks, found nothing");
    const json& tracks = j["tracks"];
    if (!tracks.is_object())
      return fail(ptr + "/tracks",
                  "expected an object of bone tracks by bone path, found " + describeJson(tracks));
    for (auto it = tracks.begin(); it != tracks.end() && !error; ++it) {
      // Bone names may start with '_', so only "//" marks a comment here.
      if (it.key().rfind("//", 0) == 0) continue;
      BoneTrack& t = clip.track(it.key());
      // A negative length tells keyCommon that there is no upper bound: without an explicit
      // length, the end is known only after the tracks are read.
      parseTrack(it.value(), ptr + "/tracks/" + pointerToken(it.key()), t,
                 explicitLength ? clip.length : -1.0f);
    }
    if (error) return;
    // A given length may run past the last key but not stop short of it, since keyCommon refuses
    // keys beyond it.
    if (!explicitLength) clip.length = clip.lastKeyTime();
    // Must follow the tracks, when the keys are complete: rotationAt takes its prepared path only
    // if there is one rotation arc per pair of neighbouring keys, and otherwise falls back to
    // glm::slerp.
    clip.prepare();
  }

  void parseTrack(const json& j, const std::string& ptr, BoneTrack& t, float length) {
    if (!j.is_object())
      return fail(ptr, "expected an object with position, rotation or scale keys, found " + describeJson(j));
    for (auto it = j.begin(); it != j.end() && !error; ++it) {
      const std::string& k = it.key();
      const std::string kp = ptr + "/" + pointerToken(k);
      if (isComment(k)) continue;
      if (k == "position")
        parseVec3Keys(it.value(), kp, t.position, length);
      else if (k == "scale")
        parseVec3Keys(it.value(), kp, t.scale, length);
      else if (k == "rotation")
        parseRotationKeys(it.value(), kp, t.rotation, length);
      else
        return fail(kp, "expected one of position, rotation, scale; found key '" + k + "'");
    }
  }

  // The parts every key shares: an object, a time after the previous key's, an optional step.
  bool keyCommon(const json& k, const std::string& ptr, std::initializer_list<std::string_view> valueKeys,
                 float prevTime, bool first, float length, float& time, bool& step) {
    if (!k.is_object()) return fail(ptr, "expected a key object, found " + describeJson(k)), false;
    for (auto it = k.begin(); it != k.end(); ++it) {
      const std::string& n = it.key();
      bool known = n == "time" || n == "step" || isComment(n);
      for (std::string_view v : valueKeys) known |= n == v;
      if (known) continue;
      std::string list = "time, step";
      for (std::string_view v : valueKeys) list += ", " + std::string(v);
      return fail(ptr + "/" + pointerToken(n), "expected one of " + list + "; found key '" + n + "'"), false;
    }
    if (!k.contains("time"))
      return fail(ptr + "/time", "expected a key time in seconds, found nothing"), false;
    if (!number(k["time"], ptr + "/time", time, "a key time in seconds")) return false;
    if (time < 0.0f)
      return fail(ptr + "/time", "expected a time of 0 or more, found " + describeJson(k["time"])), false;
    // The binary search in sampling::segment relies on rising times, and strict order keeps the
    // span it divides by above zero. After a key at 0.5, another at 0.5 is refused. The first key
    // may start later than 0.
    if (!first && time <= prevTime)
      return fail(ptr + "/time", "expected a time after the previous key's (" + formatNumber(prevTime) +
                                     "), found " + describeJson(k["time"])),
             false;
    // Both sides came through number, so equal decimals give equal floats and a key exactly at the
    // clip's length passes.
    if (length >= 0.0f && time > length)
      return fail(ptr + "/time", "expected a time within the clip's length (" + formatNumber(length) +
                                     "), found " + describeJson(k["time"])),
             false;
    step = false;
    if (k.contains("step")) {
      if (!k["step"].is_boolean())
        return fail(ptr + "/step", "expected true or false, found " + describeJson(k["step"])), false;
      step = k["step"].get<bool>();
    }
    return true;
  }

  bool keyArray(const json& j, const std::string& ptr) {
    // An empty array is an error too; a channel without keys is expressed by leaving it out of the
    // track.
    if (!j.is_array() || j.empty())
      return fail(ptr, "expected a non-empty array of keys, found " + describeJson(j)), false;
    return true;
  }

  void parseVec3Keys(const json& j, const std::string& ptr, std::vector<Vec3Key>& out, float length) {
    if (!keyArray(j, ptr)) return;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      const json& k = j[i];
      const std::string kp = ptr + "/" + std::to_string(i);
      Vec3Key key;
      // out holds just the keys accepted so far, so its last entry gives the previous time and its
      // being empty marks the first key.
      if (!keyCommon(k, kp, {"value"}, out.empty() ? 0.0f : out.back().time, out.empty(), length, key.time,
                     key.step))
        return;
      if (!k.contains("value")) return fail(kp + "/value", "expected an array of 3 numbers, found nothing");
      float v[3];
      if (!numbers(k["value"], kp + "/value", v)) return;
      key.value = Vec3(v[0], v[1], v[2]);
      out.push_back(key);
    }
  }

  void parseRotationKeys(const json& j, const std::string& ptr, std::vector<QuatKey>& out, float length) {
    if (!keyArray(j, ptr)) return;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      const json& k = j[i];
      const std::string kp = ptr + "/" + std::to_string(i);
      QuatKey key;
      if (!keyCommon(k, kp, {"euler", "quat"}, out.empty() ? 0.0f : out.back().time, out.empty(), length,
                     key.time, key.step))
        return;
      const bool hasEuler = k.contains("euler"), hasQuat = k.contains("quat");
      if (hasEuler == hasQuat)
        return fail(
            kp, "expected either \"euler\" (3 numbers, degrees) or \"quat\" (4 numbers x, y, z, w), found " +
                    std::string(hasEuler ? "both" : "neither"));
      if (hasEuler) {
        float e[3];
        if (!numbers(k["euler"], kp + "/euler", e)) return;
        key.value = fromEulerDegrees(Vec3(e[0], e[1], e[2]));
      } else {
        float q[4];
        if (!numbers(k["quat"], kp + "/quat", q)) return;
        // The file order is x, y, z, w, while the constructor takes w first.
        const Quat raw(q[3], q[0], q[1], q[2]);
        const float len = glm::length(raw);
        // Input need not have unit length: [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0,
        // 1]. Near zero there is no direction to normalise.
        if (!(len > 1e-6f))
          return fail(kp + "/quat", "expected a non-zero quaternion, found " + describeJson(k["quat"]));
        key.value = raw / len;
      }
      out.push_back(key);
    }
  }

  const std::string& file_;
};

}  // namespace

ClipSetLoad parseClipSet(std::string_view jsonText, const std::string& fileName) {
  ClipSetLoad result;
  json root;
  try {
    root = json::parse(jsonText.begin(), jsonText.end());
  } catch (const json::parse_error& e) {
    // parse_error has to be caught before its base class json::exception, or the byte offset used
    // here would be lost.
    result.error = DataError{fileName, "", jsonSyntaxError(jsonText, e.byte)};
    return result;
  } catch (const json::exception& e) {
    // Reached by errors other than syntax, such as a number too large for a double.
    result.error = DataError{fileName, "", std::string("expected valid JSON; ") + e.what()};
    return result;
  }
  ClipParser parser(fileName);
  parser.parseSet(root, result.set);
  if (parser.error) {
    result.error = parser.error;
    result.set.clips.clear();
  }
  return result;
}

ClipSetLoad loadClipSetFile(const std::string& path) {
  // Binary mode keeps the bytes as stored, so a syntax error's offset fits the file even where
  // text mode translates line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ClipSetLoad result;
    result.error = DataError{path, "", "expected a readable clip set file"};
    return result;
  }
  std::ostringstream ss;
  // An empty file gives an empty string, which json::parse then rejects.
  ss << in.rdbuf();
  return parseClipSet(ss.str(), path);
}

}  // namespace dl
