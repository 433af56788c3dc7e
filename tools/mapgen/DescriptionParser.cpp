/*
 * Turns the JSON text of a map description into a MapDescription, or into one error that points at
 * the offending value. parseDescription bounds the nesting, parses, then calls readDescription,
 * which hands the root object to the section readers in turn. They wrap JSON objects in Obj, which
 * rejects unknown keys at once and then returns range-checked values or defaults. A bad value
 * throws through fail(), so reading stops at the first problem. Order matters in places: readWalls
 * counts pieces using the compound that readCompound has already filled in.
 */
#include "DescriptionParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>

#include "engine/core/JsonDepth.h"
#include "engine/data/JsonText.h"
#include "engine/render/Palette.h"

namespace mapgen {

using json = nlohmann::ordered_json;

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. readMarkers uses it as the accepted values for a pickup's "kind", and the match is
// exact, capitals included.
const std::vector<std::string>& pickupKinds() {
  static const std::vector<std::string> kinds{"Pistol", "AK47",    "M4A1",    "MA412",
                                              "TwoGun", "ShotGun", "Pumpkin", "FirstAidKit"};
  return kinds;
}

// Returns string literals, so the pointer stays valid and must not be freed. The return after the
// switch covers a value that matches none of the cases.
const char* sideName(Side side) {
  switch (side) {
    case Side::North:
      return "north";
    case Side::South:
      return "south";
    case Side::East:
      return "east";
    case Side::West:
      return "west";
  }
  return "south";
}

namespace {

// A coordinate beyond this is a typo, not a map.
constexpr double kFar = 5000.0;
// Applies to one list at a time: list() accepts 2000 entries and refuses 2001.
constexpr std::size_t kMaxEntries = 2000;
// In metres. readHouses takes it off twice, once for each of two opposite walls, to work out the
// room and the widest door of a walk-in house.
constexpr double kOpenWallThickness = 0.3;
// Wall pieces of the ring and the inner walls together; far more than a playable map needs.
constexpr long kMaxWallPieces = 20000;

// Names accepted wherever a description picks a paint. The loop starts at 1, so slot 0 is not
// offered. The lambda runs once, on the first call, and later calls return the same vector.
const std::vector<std::string>& paletteSlots() {
  static const std::vector<std::string> slots = [] {
    std::vector<std::string> names;
    for (int i = 1; i < dl::kPaletteSize; ++i)
      names.push_back(dl::paletteSlotName(static_cast<dl::PaletteSlot>(i)));
    return names;
  }();
  return slots;
}

// Formats a limit or value for an error message. Whole numbers go through an integer so that
// 5000.0 reads "5000" rather than "5000.0"; the 1e9 bound keeps that cast well inside the range of
// long long.
std::string number(double v) {
  json j = v;
  if (v == std::floor(v) && std::abs(v) < 1e9) j = static_cast<long long>(v);
  return j.dump();
}

// An empty out marks the first name, which gets no separator: {"a", "b"} gives "a, b", and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The single way out for a rejected value: parseDescription catches the exception and turns it
// into the result's error. Being noreturn, it lets readers carry on after a check as if the value
// were good, without a dummy return.
[[noreturn]] void fail(std::string pointer, std::string message) {
  throw MapFailure(MapError{std::move(pointer), std::move(message)});
}

// rfind with position 0 can match only at the start, so this is a prefix test. Keys such as
// "//note" or "_todo" may therefore stand in an object read through Obj without being listed among
// its keys.
bool isComment(const std::string& key) {
  return key.rfind("//", 0) == 0 || key.rfind('_', 0) == 0;
}

// One JSON object of the description: its keys are checked once, then read by name.
class Obj {
 public:
  // Checking keys up front means a misspelt optional key is reported instead of quietly leaving
  // the default in place. The list passed here must name every key the reader later asks for, or a
  // correct description would be refused.
  Obj(const json& j, std::string pointer, std::initializer_list<const char*> keys)
      : j_(j), pointer_(std::move(pointer)) {
    if (!j.is_object()) fail(pointer_, "expected an object, found " + dl::describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (isComment(k)) continue;
      if (std::none_of(keys.begin(), keys.end(), [&](const char* known) { return k == known; })) {
        std::vector<std::string> names(keys.begin(), keys.end());
        fail(at(k), "unknown key '" + k + "'; expected one of " + joined(names));
      }
    }
  }

  const std::string& pointer() const { return pointer_; }
  // Builds the path shown in errors. The root has an empty pointer, so a key of the third house
  // comes out as "/houses/2/size".
  std::string at(const std::string& key) const { return pointer_ + "/" + key; }
  bool has(const char* key) const { return j_.contains(key); }
  // Throws a JSON exception if the key is absent, so call has() first or use required(), which
  // reports the missing key with its path.
  const json& get(const char* key) const { return j_.at(key); }
  const json& required(const char* key, const char* what) const {
    if (!has(key)) fail(at(key), std::string("missing; expected ") + what);
    return j_.at(key);
  }

  // The default is returned as it is, without the range check. Some callers rely on that, for
  // instance a path's "dash" defaults to 0 although a written value must be at least 0.1.
  double num(const char* key, double def, double lo, double hi) const {
    return has(key) ? readNumber(get(key), at(key), lo, hi) : def;
  }
  int integer(const char* key, int def, int lo, int hi) const {
    if (!has(key)) return def;
    const json& v = get(key);
    // Tests the JSON type, not the value: 3 is accepted but 3.0 is refused, because it parses as a
    // floating-point number.
    if (!v.is_number_integer())
      fail(at(key), "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", found " + dl::describeJson(v));
    // Values above the signed range are stored as unsigned, and a plain cast could turn them
    // negative: 18446744073709551615 would become -1 and might pass a range that includes -1.
    // Capping at 2^62 first keeps them positive and far above any int limit, so the check below
    // refuses them.
    const long long n =
        v.is_number_unsigned()
            ? static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), std::uint64_t{1} << 62))
            : v.get<long long>();
    if (n < lo || n > hi)
      fail(at(key), "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", found " + std::to_string(n));
    // The cast cannot lose anything, because lo and hi are ints and n lies between them.
    return static_cast<int>(n);
  }
  bool boolean(const char* key, bool def) const {
    if (!has(key)) return def;
    if (!get(key).is_boolean()) fail(at(key), "expected true or false, found " + dl::describeJson(get(key)));
    return get(key).get<bool>();
  }
  std::string str(const char* key, const std::string& def) const {
    if (!has(key)) return def;
    if (!get(key).is_string()) fail(at(key), "expected a string, found " + dl::describeJson(get(key)));
    return get(key).get<std::string>();
  }
  // An empty default makes the key required: the early return is skipped and required() reports
  // the missing key along with the choices. A non-empty default is returned without being looked
  // up in the allowed list.
  std::string oneOf(const char* key, const std::string& def, const std::vector<std::string>& allowed) const {
    if (!has(key) && !def.empty()) return def;
    const json& v = required(key, ("one of " + joined(allowed)).c_str());
    if (!v.is_string() || std::find(allowed.begin(), allowed.end(), v.get<std::string>()) == allowed.end())
      fail(at(key), "expected one of " + joined(allowed) + ", found " + dl::describeJson(v));
    return v.get<std::string>();
  }
  // Without a default the key is required. With one, absence is fine, but a value that is present
  // must still be a valid pair within range.
  V2 vec2(const char* key, double lo, double hi, std::optional<V2> def = std::nullopt) const {
    if (!has(key) && def) return *def;
    return readVec2(required(key, "an array of 2 numbers"), at(key), lo, hi);
  }

  // Static so that it can also read array elements, which have no key of their own; the caller
  // supplies the full pointer. Both limits are inclusive.
  static double readNumber(const json& v, const std::string& pointer, double lo, double hi) {
    if (!v.is_number())
      fail(pointer,
           "expected a number from " + number(lo) + " to " + number(hi) + ", found " + dl::describeJson(v));
    const double d = v.get<double>();
    // The isfinite test is needed besides the comparisons, since a NaN compares false with both
    // limits and would otherwise pass.
    if (!std::isfinite(d) || d < lo || d > hi)
      fail(pointer, "expected a number from " + number(lo) + " to " + number(hi) + ", found " + v.dump());
    return d;
  }
  // The second number is z, not y: positions lie on the ground plane. The same range applies to
  // both, and an error names the element, as in "/houses/0/position/1".
  static V2 readVec2(const json& v, const std::string& pointer, double lo, double hi) {
    if (!v.is_array() || v.size() != 2)
      fail(pointer, "expected an array of 2 numbers (x, z), found " + dl::describeJson(v));
    return V2{readNumber(v[0], pointer + "/0", lo, hi), readNumber(v[1], pointer + "/1", lo, hi)};
  }

 private:
  // A reference, not a copy: the parsed JSON must outlive the Obj. That holds here because the
  // tree stays in parseDescription until reading is done.
  const json& j_;
  std::string pointer_;
};

// Fetches an array by key. An absent optional list yields a shared static empty array, so callers
// can loop without a special case and the returned reference stays valid. An empty array that is
// present passes even when required is true; callers that need entries check the size themselves.
const json& list(const Obj& o, const char* key, bool required) {
  static const json empty = json::array();
  if (!o.has(key)) {
    if (required) fail(o.at(key), "missing; expected an array");
    return empty;
  }
  const json& v = o.get(key);
  if (!v.is_array()) fail(o.at(key), "expected an array, found " + dl::describeJson(v));
  if (v.size() > kMaxEntries)
    fail(o.at(key),
         "expected at most " + std::to_string(kMaxEntries) + " entries, found " + std::to_string(v.size()));
  return v;
}

// Copied values are written out recursively; a sane scene object is never this deep.
bool tooDeep(const json& j, int depth = 0) {
  // The value passed in counts as depth 0, so 64 levels below it are allowed and a value at level
  // 65 is refused. Testing before going further down also bounds this function's own recursion.
  if (depth > 64) return true;
  if (!j.is_structured()) return false;
  return std::any_of(j.begin(), j.end(), [&](const json& e) { return tooDeep(e, depth + 1); });
}

// Indexes count from 0, as in a JSON pointer, while the default names such as "House1" count from
// 1.
std::string itemPointer(const Obj& o, const char* key, std::size_t i) {
  return o.at(key) + "/" + std::to_string(i);
}

// Game components as the scene format writes them; anything else would only fail later, when
// the game loads the scene.
ComponentList readComponents(const Obj& o, const char* key) {
  ComponentList out;
  const json& comps = list(o, key, false);
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const std::string p = itemPointer(o, key, i);
    // The order of the tests matters: the type must be an object before "type" is looked up, and a
    // string before it is read as one.
    if (!comps[i].is_object() || !comps[i].contains("type") || !comps[i]["type"].is_string() ||
        comps[i]["type"].get<std::string>().empty())
      fail(p, "expected a component with a \"type\", found " + dl::describeJson(comps[i]));
    Obj c(comps[i], p, {"type", "fields", "enabled"});
    if (c.has("fields") && !c.get("fields").is_object())
      fail(c.at("fields"), "expected an object of field values, found " + dl::describeJson(c.get("fields")));
    // The result is dropped on purpose; the call is there to refuse an "enabled" that is not true
    // or false. The value itself travels inside the copied component.
    c.boolean("enabled", true);
    if (tooDeep(comps[i])) fail(p, "nested more than 64 deep");
    // The component is copied whole, comment keys included, so whatever consumes it sees exactly
    // what the description held.
    out.push_back(comps[i]);
  }
  return out;
}

// Angles are in degrees. A sun without a rotation gets 50, 35, 0; one that is given must have
// three numbers, as there is no default for a single angle.
V3 readSunRotation(const Obj& o) {
  if (!o.has("rotation")) return V3{50.0, 35.0, 0.0};
  const json& v = o.get("rotation");
  const std::string p = o.at("rotation");
  if (!v.is_array() || v.size() != 3)
    fail(p, "expected an array of 3 angles (degrees), found " + dl::describeJson(v));
  return V3{Obj::readNumber(v[0], p + "/0", -360, 360), Obj::readNumber(v[1], p + "/1", -360, 360),
            Obj::readNumber(v[2], p + "/2", -360, 360)};
}

// "#RRGGBB" or three numbers from 0 to 1, passed on to the scene unchanged.
json readColor(const json& v, const std::string& pointer) {
  // Besides "#RRGGBB", a nine-character form with two more hex digits is accepted. The size test
  // comes first, so s[0] is not read from an empty string.
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     std::all_of(s.begin() + 1, s.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!hex) fail(pointer, "expected a colour \"#RRGGBB\" or [r, g, b], found " + dl::describeJson(v));
    return v;
  }
  if (!v.is_array() || v.size() != 3)
    fail(pointer, "expected a colour \"#RRGGBB\" or [r, g, b], found " + dl::describeJson(v));
  // Called for its checks alone: it fails on a component outside 0 to 1, and the original JSON
  // value is returned untouched.
  for (std::size_t i = 0; i < 3; ++i) Obj::readNumber(v[i], pointer + "/" + std::to_string(i), 0, 1);
  return v;
}

// Reads a name and records it in used, which maps names to the pointer of their first owner.
// Uniqueness reaches as far as the map the caller passes in, so a house and a wall may share a
// name. Defaults are checked too: if the first house is called "House2" and the second has no
// name, the second fails as a duplicate.
std::string readName(const Obj& o, const std::string& def, std::map<std::string, std::string>& used) {
  std::string name = o.str("name", def);
  if (name.empty() || name.size() > 64 || name.find('/') != std::string::npos)
    fail(o.at("name"),
         "expected a name of 1 to 64 characters without '/', found \"" + name.substr(0, 64) + "\"");
  auto [it, fresh] = used.emplace(name, o.pointer());
  if (!fresh) fail(o.at("name"), "'" + name + "' is already the name of " + it->second);
  return name;
}

Spot readSpot(const json& j, const std::string& pointer) {
  Obj o(j, pointer, {"position", "rotation"});
  return Spot{o.vec2("position", -kFar, kFar), o.num("rotation", 0, -360, 360), pointer};
}

// Spawn nodes, waypoints and patrol points are bare [x, z] arrays without keys, so their rotation
// is fixed at 0.
Spot readPoint(const json& j, const std::string& pointer) {
  return Spot{Obj::readVec2(j, pointer, -kFar, kFar), 0.0, pointer};
}

PlayerStart readPlayerStart(const json& j, const std::string& pointer) {
  Obj o(j, pointer, {"position", "rotation", "height"});
  PlayerStart p;
  p.position = o.vec2("position", -kFar, kFar);
  p.rotation = o.num("rotation", 0, -360, 360);
  p.height = o.num("height", p.height, 0, 5);
  p.source = pointer;
  return p;
}

// Fills m.compound, which readWalls needs later. The size is read before the gates because a
// gate's limits depend on the length of its side.
void readCompound(const Obj& top, MapDescription& m) {
  Obj o(top.required("compound", "an object"), top.at("compound"),
        {"center", "size", "wallHeight", "thickness", "segment", "gates"});
  Compound& c = m.compound;
  c.center = o.vec2("center", -kFar, kFar, V2{});
  c.size = o.vec2("size", 10, 1000);
  c.wallHeight = o.num("wallHeight", c.wallHeight, 1, 20);
  c.thickness = o.num("thickness", c.thickness, 0.1, 5);
  c.segment = o.num("segment", c.segment, 1, 20);
  const json& gates = list(o, "gates", false);
  for (std::size_t i = 0; i < gates.size(); ++i) {
    Obj g(gates[i], itemPointer(o, "gates", i), {"side", "offset", "width"});
    Gate gate;
    gate.source = g.pointer();
    // The empty default makes "side" required for a gate. oneOf has already limited the value to
    // the four names, so the last branch below can only mean west.
    const std::string side = g.oneOf("side", "", {"north", "south", "east", "west"});
    gate.side = side == "north"   ? Side::North
                : side == "south" ? Side::South
                : side == "east"  ? Side::East
                                  : Side::West;
    gate.width = g.num("width", gate.width, 2, 100);
    gate.offset = g.num("offset", 0, -500, 500);
    // North and south sides run along x, east and west sides along z.
    const double sideLength = gate.side == Side::North || gate.side == Side::South ? c.size.x : c.size.z;
    // Keep a piece of wall between the gap and the corner so the ring's corners stay whole.
    const double room = sideLength * 0.5 - c.thickness - 0.5;
    // Measured from the middle of the side to the outer edge of the gap. On a 40 m side with walls
    // 0.5 m thick, room is 20 - 0.5 - 0.5 = 19, so a gate 6 m wide may be offset by at most 16
    // either way.
    if (std::abs(gate.offset) + gate.width * 0.5 > room)
      fail(g.at("offset"), "the gap (offset " + number(gate.offset) + ", width " + number(gate.width) +
                               ") reaches past the " + side + " side: |offset| + width/2 may be at most " +
                               number(room));
    // Compares with the gates already accepted, so the later of two clashing gates is the one
    // reported. Gaps of 4 m and 6 m on the same side need centres at least 5.5 m apart: half of
    // each width, plus half a metre.
    for (const Gate& other : c.gates)
      if (other.side == gate.side &&
          std::abs(other.offset - gate.offset) < (other.width + gate.width) * 0.5 + 0.5)
        fail(g.pointer(),
             "overlaps the gate " + other.source + " (gaps need half a metre of wall between them)");
    c.gates.push_back(gate);
  }
}

void readHouses(const Obj& top, MapDescription& m) {
  const json& houses = list(top, "houses", false);
  std::map<std::string, std::string> names;
  for (std::size_t i = 0; i < houses.size(); ++i) {
    const std::string p = itemPointer(top, "houses", i);
    Obj o(houses[i], p,
          {"name", "position", "size", "height", "rotation", "style", "color", "doorWidth", "doorHeight",
           "backDoor", "porchDepth", "porchWidth", "porchHeight", "floors", "shopfront", "awning", "seed"});
    House h;
    h.source = p;
    h.name = readName(o, "House" + std::to_string(i + 1), names);
    h.position = o.vec2("position", -kFar, kFar);
    h.size = o.vec2("size", 2, 200);
    h.rotation = o.num("rotation", 0, -360, 360);
    // Read before the style-specific keys, since it decides which of them are allowed, which
    // defaults apply and which checks run.
    const std::string style = o.oneOf("style", "solid", {"solid", "open", "porch", "block", "ruin"});
    h.style = style == "open"    ? HouseStyle::Open
              : style == "porch" ? HouseStyle::Porch
              : style == "block" ? HouseStyle::Block
              : style == "ruin"  ? HouseStyle::Ruin
                                 : HouseStyle::Solid;
    const bool walkIn = h.style == HouseStyle::Open || h.style == HouseStyle::Ruin;
    // Keys that belong to another style are refused rather than ignored, so a setting that would
    // have no effect is noticed. A key added for one style needs a matching check in this group.
    for (const char* key : {"doorWidth", "backDoor"})
      if (o.has(key) && !walkIn) fail(o.at(key), "only for houses of style \"open\" or \"ruin\"");
    if (o.has("doorHeight") && h.style != HouseStyle::Open)
      fail(o.at("doorHeight"), "only for houses of style \"open\"");
    for (const char* key : {"porchDepth", "porchWidth", "porchHeight"})
      if (o.has(key) && h.style != HouseStyle::Porch) fail(o.at(key), "only for houses of style \"porch\"");
    for (const char* key : {"floors", "shopfront", "awning"})
      if (o.has(key) && h.style != HouseStyle::Block) fail(o.at(key), "only for houses of style \"block\"");
    if (o.has("seed") && h.style != HouseStyle::Ruin) fail(o.at("seed"), "only for houses of style \"ruin\"");
    const double defaultHeight = walkIn ? 3.2 : h.style == HouseStyle::Block ? 9.6 : 3.25;
    h.height = o.num("height", defaultHeight, 2.2, 30);
    if (o.has("color")) h.color = readColor(o.get("color"), o.at("color"));
    if (walkIn) {
      const double inner = std::min(h.size.x, h.size.z) - 2 * kOpenWallThickness;
      // 2.5 m less two walls of 0.3 m leaves 1.9 m. This must come before the door is read: it
      // guarantees that the widest door allowed, 2.5 - 0.6 - 0.4 = 1.5 m at the smallest, stays
      // above the lower limit of 1.2.
      if (inner < 1.9) fail(o.at("size"), "a walk-in house needs at least 2.5 m each way for a room inside");
      h.doorWidth = o.num("doorWidth", std::min(h.doorWidth, h.size.x - 2 * kOpenWallThickness - 0.4), 1.2,
                          h.size.x - 2 * kOpenWallThickness - 0.4);
      h.backDoor = o.boolean("backDoor", false);
    }
    // The lintel keeps at least 0.2 m. The lowest house is 2.2 m, so the upper limit does not fall
    // below the lower one of 2.0. The default door is shortened to fit a low house.
    if (h.style == HouseStyle::Open)
      h.doorHeight = o.num("doorHeight", std::min(h.doorHeight, h.height - 0.2), 2.0, h.height - 0.2);
    // The default seed is the house's index, so ruins without a seed get different ones. Inserting
    // a house earlier in the list shifts the default seeds of the ruins after it.
    if (h.style == HouseStyle::Ruin) h.seed = o.integer("seed", static_cast<int>(i), 0, 1000);
    if (h.style == HouseStyle::Block) {
      // A storey lower than this leaves no room for a door under the next row of windows.
      const int most = std::max(1, static_cast<int>(std::floor(h.height / 2.6)));
      // One storey per 3.2 m, rounded, then held to the limit. A 9.6 m block gets 3; a 5 m block
      // would round to 2 but is held to 1, because 5 / 2.6 is less than 2.
      h.floors =
          o.integer("floors", std::clamp(static_cast<int>(std::lround(h.height / 3.2)), 1, most), 1, most);
      h.shopfront = o.boolean("shopfront", false);
      if (o.has("awning")) h.awning = readColor(o.get("awning"), o.at("awning"));
      if (h.shopfront && h.floors < 2 && h.height < 5.2)
        fail(o.at("shopfront"), "a shopfront needs a block at least 5.2 m high");
    }
    if (h.style == HouseStyle::Porch) {
      // Porch defaults follow the house: 60% of its width across, and a height cut down to the
      // house's own if that is lower.
      h.porchDepth = o.num("porchDepth", h.porchDepth, 1, 10);
      h.porchWidth = o.num("porchWidth", h.size.x * 0.6, 1, h.size.x);
      h.porchHeight = o.num("porchHeight", std::min(h.porchHeight, h.height), 2.2, h.height);
    }
    m.houses.push_back(h);
  }
}

long piecesOf(double length, double segment) {
  return std::max(1L, std::lround(length / segment));
}

void readWalls(const Obj& top, MapDescription& m) {
  const json& walls = list(top, "walls", false);
  const Compound& c = m.compound;
  // Starts from the ring: two sides of each length, plus two pieces per gate. A 40 by 60 m
  // compound with 4 m segments and two gates starts at 2 * (10 + 15) + 4 = 54. The ring alone
  // cannot pass the limit, so testing inside the loop is enough.
  long pieces =
      2 * (piecesOf(c.size.x, c.segment) + piecesOf(c.size.z, c.segment)) + 2 * long(c.gates.size());
  std::map<std::string, std::string> names;
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const std::string p = itemPointer(top, "walls", i);
    Obj o(walls[i], p, {"name", "from", "to", "height", "thickness"});
    Wall w;
    w.source = p;
    w.name = readName(o, "Wall" + std::to_string(i + 1), names);
    w.from = o.vec2("from", -kFar, kFar);
    w.to = o.vec2("to", -kFar, kFar);
    const double length = std::hypot(w.to.x - w.from.x, w.to.z - w.from.z);
    if (length < 0.5) fail(o.at("to"), "expected a wall at least 0.5 m long");
    pieces += piecesOf(length, c.segment);
    // Checked while adding up, so the error names the wall that went over the limit and reading
    // stops there.
    if (pieces > kMaxWallPieces)
      fail(p, "the walls so far make more than " + std::to_string(kMaxWallPieces) + " pieces");
    w.height = o.num("height", w.height, 0.3, 10);
    w.thickness = o.num("thickness", w.thickness, 0.1, 3);
    m.walls.push_back(w);
  }
}

// Handles the lists of placed objects, all optional. Fields that are left out mostly keep the
// default set in the object's own struct, which is why the current member value is passed as the
// default.
void readProps(const Obj& top, MapDescription& m) {
  const json& crates = list(top, "crates", false);
  for (std::size_t i = 0; i < crates.size(); ++i) {
    Obj o(crates[i], itemPointer(top, "crates", i), {"position", "size", "rotation", "stack"});
    Crate c;
    c.source = o.pointer();
    c.position = o.vec2("position", -kFar, kFar);
    c.size = o.num("size", c.size, 0.3, 4);
    c.rotation = o.num("rotation", 0, -360, 360);
    c.stack = o.integer("stack", 1, 1, 5);
    m.crates.push_back(c);
  }
  const json& barrels = list(top, "barrels", false);
  for (std::size_t i = 0; i < barrels.size(); ++i) {
    Obj o(barrels[i], itemPointer(top, "barrels", i), {"position", "color"});
    Barrel b;
    b.source = o.pointer();
    b.position = o.vec2("position", -kFar, kFar);
    if (o.has("color")) b.color = readColor(o.get("color"), o.at("color"));
    m.barrels.push_back(b);
  }
  const json& trees = list(top, "trees", false);
  for (std::size_t i = 0; i < trees.size(); ++i) {
    Obj o(trees[i], itemPointer(top, "trees", i), {"position", "rotation", "scale"});
    Tree t;
    t.source = o.pointer();
    t.position = o.vec2("position", -kFar, kFar);
    t.rotation = o.num("rotation", 0, -360, 360);
    t.scale = o.num("scale", 1, 0.3, 4);
    m.trees.push_back(t);
  }
  const json& fountains = list(top, "fountains", false);
  for (std::size_t i = 0; i < fountains.size(); ++i) {
    Obj o(fountains[i], itemPointer(top, "fountains", i), {"position", "size", "height", "rotation"});
    Fountain f;
    f.source = o.pointer();
    f.position = o.vec2("position", -kFar, kFar);
    f.size = o.num("size", f.size, 2, 20);
    f.height = o.num("height", f.height, 0.3, 1.5);
    f.rotation = o.num("rotation", 0, -360, 360);
    m.fountains.push_back(f);
  }
  const json& paths = list(top, "paths", false);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    Obj o(paths[i], itemPointer(top, "paths", i), {"from", "to", "width", "paint", "color", "dash", "gap"});
    Path p;
    p.source = o.pointer();
    p.from = o.vec2("from", -kFar, kFar);
    p.to = o.vec2("to", -kFar, kFar);
    if (std::hypot(p.to.x - p.from.x, p.to.z - p.from.z) < 0.1)
      fail(o.at("to"), "expected a path at least 0.1 m long");
    p.width = o.num("width", p.width, 0.1, 40);
    if (o.has("color")) p.color = readColor(o.get("color"), o.at("color"));
    // A colour alone paints the path that colour; with a slot as well it tints the slot.
    p.paint = o.has("paint") ? o.oneOf("paint", "", paletteSlots()) : p.color ? "" : p.paint;
    p.dash = o.num("dash", 0, 0.1, 100);
    // Without a "gap" the spaces are as long as the dashes: "dash" 2 alone gives a gap of 2. With
    // neither key both stay 0, which is below the 0.1 required of a written value.
    p.gap = o.num("gap", p.dash > 0 ? p.dash : 0, 0.1, 100);
    if (o.has("gap") && !o.has("dash")) fail(o.at("gap"), "only with \"dash\"");
    m.paths.push_back(p);
  }
  const json& vehicles = list(top, "vehicles", false);
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    Obj o(vehicles[i], itemPointer(top, "vehicles", i), {"kind", "position", "rotation", "color", "burnt"});
    Vehicle v;
    v.source = o.pointer();
    v.kind = o.oneOf("kind", "car", {"car", "van"}) == "van" ? VehicleKind::Van : VehicleKind::Car;
    v.position = o.vec2("position", -kFar, kFar);
    v.rotation = o.num("rotation", 0, -360, 360);
    if (o.has("color")) v.color = readColor(o.get("color"), o.at("color"));
    v.burnt = o.boolean("burnt", false);
    m.vehicles.push_back(v);
  }
  const json& rubble = list(top, "rubble", false);
  for (std::size_t i = 0; i < rubble.size(); ++i) {
    Obj o(rubble[i], itemPointer(top, "rubble", i), {"position", "size", "height", "rotation"});
    Rubble r;
    r.source = o.pointer();
    r.position = o.vec2("position", -kFar, kFar);
    // Unlike most sizes here this one is optional; the struct's own size is passed as the default.
    r.size = o.vec2("size", 0.6, 12, r.size);
    r.height = o.num("height", r.height, 0.2, 2.5);
    r.rotation = o.num("rotation", 0, -360, 360);
    m.rubble.push_back(r);
  }
  const json& piles = list(top, "logPiles", false);
  for (std::size_t i = 0; i < piles.size(); ++i) {
    Obj o(piles[i], itemPointer(top, "logPiles", i), {"position", "length", "rows", "diameter", "rotation"});
    LogPile l;
    l.source = o.pointer();
    l.position = o.vec2("position", -kFar, kFar);
    l.length = o.num("length", l.length, 1, 12);
    l.rows = o.integer("rows", l.rows, 1, 6);
    l.diameter = o.num("diameter", l.diameter, 0.15, 1.2);
    l.rotation = o.num("rotation", 0, -360, 360);
    m.logPiles.push_back(l);
  }
  const json& lamps = list(top, "lamps", false);
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    Obj o(lamps[i], itemPointer(top, "lamps", i),
          {"position", "rotation", "height", "lit", "color", "intensity", "range"});
    Lamp l;
    l.source = o.pointer();
    l.position = o.vec2("position", -kFar, kFar);
    l.rotation = o.num("rotation", 0, -360, 360);
    l.height = o.num("height", l.height, 2.5, 12);
    l.lit = o.boolean("lit", true);
    if (o.has("color")) l.color = readColor(o.get("color"), o.at("color"));
    l.intensity = o.num("intensity", l.intensity, 0, 10);
    l.range = o.num("range", l.range, 0.5, 60);
    m.lamps.push_back(l);
  }
  const json& fires = list(top, "fires", false);
  for (std::size_t i = 0; i < fires.size(); ++i) {
    Obj o(fires[i], itemPointer(top, "fires", i), {"position", "color", "intensity", "range", "smoke"});
    Fire f;
    f.source = o.pointer();
    f.position = o.vec2("position", -kFar, kFar);
    if (o.has("color")) f.color = readColor(o.get("color"), o.at("color"));
    f.intensity = o.num("intensity", f.intensity, 0, 10);
    f.range = o.num("range", f.range, 0.5, 60);
    f.smoke = o.boolean("smoke", true);
    m.fires.push_back(f);
  }
}

void readPits(const Obj& top, MapDescription& m) {
  const json& pits = list(top, "pits", false);
  std::map<std::string, std::string> names;
  for (std::size_t i = 0; i < pits.size(); ++i) {
    const std::string p = itemPointer(top, "pits", i);
    Obj o(pits[i], p,
          {"name", "position", "size", "depth", "water", "triggerDepth", "waterColor", "components"});
    Pit pit;
    pit.source = p;
    pit.name = readName(o, "Pit" + std::to_string(i + 1), names);
    pit.position = o.vec2("position", -kFar, kFar);
    pit.size = o.vec2("size", 2, 400);
    pit.depth = o.num("depth", pit.depth, 0.8, 30);
    // The surface must lie at least 0.3 m above the bottom. With the smallest depth of 0.8 the
    // upper limit is 0.5, so the range is not empty. Leaving "water" out keeps the optional unset,
    // which marks a dry pit for the checks below.
    if (o.has("water")) pit.water = o.num("water", 0, 0.1, pit.depth - 0.3);
    if (o.has("triggerDepth") && pit.water)
      fail(o.at("triggerDepth"), "a pit with water triggers at the water's surface");
    // With water, the trigger depth is the water's depth value. A dry pit defaults to 1 m, or less
    // when shallow: a depth of 0.8 gives min(1.0, 0.5) = 0.5.
    pit.triggerDepth =
        pit.water ? *pit.water : o.num("triggerDepth", std::min(1.0, pit.depth - 0.3), 0.3, pit.depth - 0.3);
    if (o.has("waterColor")) {
      if (!pit.water) fail(o.at("waterColor"), "only with \"water\"");
      pit.waterColor = readColor(o.get("waterColor"), o.at("waterColor"));
    }
    pit.components = readComponents(o, "components");
    m.pits.push_back(pit);
  }
}

void readSightLines(const Obj& top, MapDescription& m) {
  const json& lines = list(top, "sightLines", false);
  std::map<std::string, std::string> names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Obj o(lines[i], itemPointer(top, "sightLines", i), {"name", "from", "to"});
    SightLine l;
    l.source = o.pointer();
    l.name = readName(o, "Line" + std::to_string(i + 1), names);
    l.from = o.vec2("from", -kFar, kFar);
    l.to = o.vec2("to", -kFar, kFar);
    if (std::hypot(l.to.x - l.from.x, l.to.z - l.from.z) < 1.0)
      fail(o.at("to"), "expected a sight line at least 1 m long");
    m.sightLines.push_back(l);
  }
}

void readSpawner(const Obj& top, MapDescription& m) {
  if (!top.has("spawner")) return;
  Obj o(top.get("spawner"), top.at("spawner"), {"name", "position", "components"});
  Spawner& s = m.spawner;
  s.present = true;
  s.source = o.pointer();
  // There is a single spawner, so this map starts empty and the duplicate test cannot fail;
  // readName is used for its limits on length and '/'.
  std::map<std::string, std::string> names;
  s.name = readName(o, s.name, names);
  if (o.has("position")) s.position = o.vec2("position", -kFar, kFar);
  s.components = readComponents(o, "components");
}

// A template path as the engine looks it up: names of letters, digits, '_' and '-' joined by '/'.
void readPool(const Obj& top, MapDescription& m) {
  // Without the key the default path in m.pool stays and is not checked.
  if (!top.has("pool")) return;
  const std::string path = top.str("pool", m.pool);
  // The emptiness test must come first, as front() and back() need at least one character.
  // "Match/PoolEndless" passes, while "/Match", "Match/" and "Match//Pool" fail.
  bool good = !path.empty() && path.size() <= 128 && path.front() != '/' && path.back() != '/' &&
              path.find("//") == std::string::npos;
  for (char ch : path)
    good = good && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '/');
  if (!good)
    fail(top.at("pool"),
         "expected a template path such as \"Match/PoolEndless\" (names of letters, digits, "
         "'_' and '-' joined by '/'), found \"" +
             path.substr(0, 64) + "\"");
  m.pool = path;
}

// A boss is optional, but once it is given it needs a position and a patrol of at least two
// points. The present flag is what tells a described boss from the default one.
void readBoss(const Obj& top, MapDescription& m) {
  if (!top.has("boss")) return;
  Obj o(top.get("boss"), top.at("boss"), {"position", "rotation", "patrol"});
  Boss& b = m.boss;
  b.present = true;
  b.source = o.pointer();
  b.position = o.vec2("position", -kFar, kFar);
  b.rotation = o.num("rotation", 0, -360, 360);
  const json& patrol = list(o, "patrol", true);
  if (patrol.size() < 2)
    fail(o.at("patrol"), "expected at least two patrol points, found " + std::to_string(patrol.size()));
  for (std::size_t i = 0; i < patrol.size(); ++i)
    b.patrol.push_back(readPoint(patrol[i], itemPointer(o, "patrol", i)));
}

void readMarkers(const Obj& top, MapDescription& m) {
  m.playerStart =
      readPlayerStart(top.required("playerStart", "an object with position"), top.at("playerStart"));
  const json& nodes = list(top, "spawnNodes", true);
  // list() with required set only insists that the key exists, so an empty array has to be caught
  // here.
  if (nodes.empty()) fail(top.at("spawnNodes"), "expected at least one spawn node");
  for (std::size_t i = 0; i < nodes.size(); ++i)
    m.spawnNodes.push_back(readPoint(nodes[i], itemPointer(top, "spawnNodes", i)));
  const json& route = list(top, "waypoints", true);
  if (route.size() < 2)
    fail(top.at("waypoints"), "expected at least two waypoints, found " + std::to_string(route.size()));
  for (std::size_t i = 0; i < route.size(); ++i)
    m.waypoints.push_back(readPoint(route[i], itemPointer(top, "waypoints", i)));
  const json& pickups = list(top, "pickups", false);
  for (std::size_t i = 0; i < pickups.size(); ++i) {
    Obj o(pickups[i], itemPointer(top, "pickups", i), {"kind", "position", "rotation"});
    Pickup p;
    p.source = o.pointer();
    p.kind = o.oneOf("kind", "", pickupKinds());
    p.position = o.vec2("position", -kFar, kFar);
    p.rotation = o.num("rotation", 0, -360, 360);
    m.pickups.push_back(p);
  }
  const json& targets = list(top, "practiceTargets", false);
  for (std::size_t i = 0; i < targets.size(); ++i)
    m.practiceTargets.push_back(readSpot(targets[i], itemPointer(top, "practiceTargets", i)));
  const json& yards = list(top, "courtyards", false);
  std::map<std::string, std::string> names;
  for (std::size_t i = 0; i < yards.size(); ++i) {
    Obj o(yards[i], itemPointer(top, "courtyards", i), {"name", "center"});
    // Courtyards have no default name. Checking first gives a "missing" message; otherwise the
    // empty default would be reported as a name of the wrong length.
    if (!o.has("name")) fail(o.at("name"), "missing; expected the courtyard's name");
    Courtyard c;
    c.source = o.pointer();
    c.name = readName(o, "", names);
    c.center = o.vec2("center", -kFar, kFar);
    m.courtyards.push_back(c);
  }
}

// The compound must be read before the walls; other sections here do not depend on each other. A
// new top-level section needs its key in this list as well as a reader call, or descriptions using
// it are refused.
void readDescription(const json& j, MapDescription& m) {
  Obj top(j, "", {"settings",   "sun",        "ground",          "terrainLayer",
                  "compound",   "houses",     "walls",           "crates",
                  "barrels",    "trees",      "fountains",       "paths",
                  "vehicles",   "rubble",     "logPiles",        "lamps",
                  "fires",      "pits",       "playerStart",     "spawnNodes",
                  "waypoints",  "pickups",    "practiceTargets", "courtyards",
                  "sightLines", "lossVolume", "spawner",         "pool",
                  "boss",       "extras"});
  if (top.has("settings")) {
    if (!top.get("settings").is_object())
      fail(top.at("settings"), "expected an object, found " + dl::describeJson(top.get("settings")));
    if (tooDeep(top.get("settings"))) fail(top.at("settings"), "nested more than 64 deep");
    // Settings are copied as they stand: no key in them is checked here, only that they form an
    // object of bounded depth.
    m.settings = top.get("settings");
  }
  if (top.has("sun")) {
    Obj o(top.get("sun"), top.at("sun"), {"rotation", "color", "intensity"});
    m.sun.rotation = readSunRotation(o);
    if (o.has("color")) m.sun.color = readColor(o.get("color"), o.at("color"));
    m.sun.intensity = o.num("intensity", m.sun.intensity, 0, 10);
  }
  {
    Obj o(top.required("ground", "an object with size"), top.at("ground"),
          {"size", "thickness", "paint", "pattern", "patternScale", "patternStrength"});
    Ground& g = m.ground;
    g.size = o.vec2("size", 10, 4000);
    g.thickness = o.num("thickness", g.thickness, 0.05, 10);
    g.paint = o.oneOf("paint", g.paint, paletteSlots());
    g.pattern = o.integer("pattern", g.pattern, 0, 3);
    g.patternScale = o.num("patternScale", g.patternScale, 0.05, 100);
    g.patternStrength = o.num("patternStrength", g.patternStrength, 0, 1);
  }
  // The range 0 to 31 is checked first, then the one value inside it that is not allowed.
  m.terrainLayer = top.integer("terrainLayer", 0, 0, 31);
  // Rays skip layer 2, so walls there would stop no bullet and hide no player.
  if (m.terrainLayer == 2)
    fail(top.at("terrainLayer"), "layer 2 is the one rays ignore; walls there would stop nothing");
  readCompound(top, m);
  readHouses(top, m);
  readWalls(top, m);
  readProps(top, m);
  readPits(top, m);
  readMarkers(top, m);
  readSightLines(top, m);
  // When the section is absent the struct's defaults remain in force. The same holds for keys left
  // out of a section that is present.
  if (top.has("lossVolume")) {
    Obj o(top.get("lossVolume"), top.at("lossVolume"), {"gap", "height", "margin", "components"});
    m.lossVolume.gap = o.num("gap", m.lossVolume.gap, 0.5, 100);
    m.lossVolume.height = o.num("height", m.lossVolume.height, 0.5, 100);
    m.lossVolume.margin = o.num("margin", m.lossVolume.margin, 0, 500);
    m.lossVolume.components = readComponents(o, "components");
  }
  readSpawner(top, m);
  readPool(top, m);
  readBoss(top, m);
  const json& extras = list(top, "extras", false);
  for (std::size_t i = 0; i < extras.size(); ++i) {
    if (!extras[i].is_object())
      fail(itemPointer(top, "extras", i), "expected a scene object, found " + dl::describeJson(extras[i]));
    if (tooDeep(extras[i])) fail(itemPointer(top, "extras", i), "nested more than 64 deep");
    m.extras.push_back(extras[i]);
  }
}

}  // namespace

// Does not throw for a malformed or invalid description; the outcome is in the result, with either
// the map filled in or error set.
ParseResult parseDescription(const std::string& text) {
  ParseResult r;
  // Bounded before the tree is built: parsing and every walk below recurse per level.
  if (auto deep = dl::checkJsonDepth(text)) {
    r.error = MapError{deep->pointer, deep->expected};
    return r;
  }
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {  // bad syntax, and numbers past a double's range
    std::string why = e.what();
    // The library's messages begin with a bracketed identifier. Cutting after the first "] " keeps
    // the readable part; if that mark is absent the whole message is used.
    const std::size_t cut = why.find("] ");
    if (cut != std::string::npos) why = why.substr(cut + 2);
    // The pointer is empty because a text that does not parse has no tree to point into.
    r.error = MapError{"", "not valid JSON (" + why + ")"};
    return r;
  }
  try {
    // The readers fill r.map in place, so after a failure it may hold some of the sections.
    readDescription(j, r.map);
  } catch (const MapFailure& f) {
    r.error = f.error;
    // Replaces the half-filled map with a default one, so a caller does not get partial data next
    // to an error.
    r.map = MapDescription{};
  } catch (const json::exception& e) {  // a value read the wrong way: still an answer, not a crash
    r.error = MapError{"", std::string("unreadable description (") + e.what() + ")"};
    r.map = MapDescription{};
  }
  return r;
}

}  // namespace mapgen
