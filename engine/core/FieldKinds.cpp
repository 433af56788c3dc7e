/*
 * Reads, writes, copies and looks inside component fields through one table, kKinds, with a row of
 * functions for each FieldKind. Lists and records go back through fieldKindOps for their elements
 * and members, which is how nested values work. While reading, FieldReading carries a pointer text
 * that grows by one segment per element or member, and a reference that cannot be resolved yet is
 * queued with it. fieldPart and findFieldPath walk such segments down to a slot, an address paired
 * with the FieldInfo that says what lies there.
 */
#include "engine/core/FieldKinds.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <iterator>
#include <memory>

#include "engine/core/SceneObject.h"

namespace dl {

using nlohmann::json;

std::string describeJson(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      std::string s = v.get<std::string>();
      // Only the first 40 bytes are quoted, which keeps an error short when the value is a long
      // text.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return fmt::format("string \"{}\"", s);
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return fmt::format("number {}", v.dump());
    case json::value_t::array:
      return fmt::format("an array of {}", v.size());
    case json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

namespace {

using Why = std::optional<std::string>;

std::string found(std::string_view expected, const json& v) {
  return fmt::format("expected {}, found {}", expected, describeJson(v));
}

// ---- values: how each plain kind reads and writes -------------------------------------------

bool isInt(const json& v) {
  // A number written as 3.0 is stored as a float and is refused here, although its value is whole.
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // Values outside int fail as clearly as wrong types.
    const auto n = v.get<long long>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  return false;
}

// Returns nullopt on success and the reason otherwise. A bad element leaves out partly filled, so
// callers pass a local array and copy it to the field only after success.
template <std::size_t N>
Why readFloats(const json& v, float* out) {
  if (!v.is_array() || v.size() != N)
    return found(N == 2   ? "an array of 2 numbers"
                 : N == 3 ? "an array of 3 numbers"
                          : "an array of 4 numbers",
                 v);
  for (std::size_t i = 0; i < N; ++i) {
    if (!v[i].is_number()) return found("numbers in the array", v[i]);
    out[i] = v[i].get<float>();
  }
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA" colours, for designers who think in hex.
std::optional<Vec4> parseHexColor(const std::string& s) {
  // '#' plus six digits is 7 characters, plus eight digits is 9.
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the six-digit form is opaque.
  unsigned parts[4] = {0, 0, 0, 255};
  // Pair i sits at characters 2i+1 and 2i+2. "#FF8000" gives 255, 128 and 0, and with the
  // untouched alpha the colour is about (1, 0.5, 0, 1).
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned v = 0;
    for (int k = 1; k <= 2; ++k) {
      const char ch = s[i * 2 + static_cast<size_t>(k)];
      v *= 16;
      if (ch >= '0' && ch <= '9')
        v += static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f')
        v += static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F')
        v += static_cast<unsigned>(ch - 'A' + 10);
      else
        return std::nullopt;
    }
    parts[i] = v;
  }
  return Vec4(parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f);
}

// The pattern for the plain kinds: T is the type stored in the field, from() checks and converts
// and returns the reason on failure, to() writes. Numbers are not taken as booleans, so 1 is
// refused.
struct BoolValue {
  using T = bool;
  static Why from(const json& v, bool& out) {
    if (!v.is_boolean()) return found("true or false", v);
    out = v.get<bool>();
    return std::nullopt;
  }
  static json to(const bool& b) { return b; }
};

struct IntValue {
  using T = int;
  static Why from(const json& v, int& out) {
    if (!isInt(v)) return found("an integer", v);
    out = v.get<int>();
    return std::nullopt;
  }
  static json to(const int& i) { return i; }
};

struct FloatValue {
  using T = float;
  static Why from(const json& v, float& out) {
    // is_number also covers integers, so 3 is accepted as well as 3.0.
    if (!v.is_number()) return found("a number", v);
    out = v.get<float>();
    return std::nullopt;
  }
  static json to(const float& f) { return f; }
};

struct StringValue {
  using T = std::string;
  static Why from(const json& v, std::string& out) {
    if (!v.is_string()) return found("a string", v);
    out = v.get<std::string>();
    return std::nullopt;
  }
  static json to(const std::string& s) { return s; }
};

struct Vec2Value {
  using T = Vec2;
  static Why from(const json& v, Vec2& out) {
    float t[2];
    if (auto e = readFloats<2>(v, t)) return e;
    out = Vec2(t[0], t[1]);
    return std::nullopt;
  }
  static json to(const Vec2& v) { return json::array({v.x, v.y}); }
};

struct Vec3Value {
  using T = Vec3;
  static Why from(const json& v, Vec3& out) {
    float t[3];
    if (auto e = readFloats<3>(v, t)) return e;
    out = Vec3(t[0], t[1], t[2]);
    return std::nullopt;
  }
  static json to(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
};

struct Vec4Value {
  using T = Vec4;
  static Why from(const json& v, Vec4& out) {
    if (v.is_string()) {
      auto col = parseHexColor(v.get<std::string>());
      if (!col) return found("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v);
      out = *col;
      return std::nullopt;
    }
    // Three numbers are a colour without alpha, which becomes 1. This has to come before
    // readFloats<4>, which would refuse the array for its length.
    if (v.is_array() && v.size() == 3) {
      float t3[3];
      if (auto e = readFloats<3>(v, t3)) return e;
      out = Vec4(t3[0], t3[1], t3[2], 1.0f);
      return std::nullopt;
    }
    float t[4];
    if (auto e = readFloats<4>(v, t)) return e;
    out = Vec4(t[0], t[1], t[2], t[3]);
    return std::nullopt;
  }
  // Writes four numbers whatever form was read: "#FF0000" comes back as [1, 0, 0, 1].
  static json to(const Vec4& v) { return json::array({v.x, v.y, v.z, v.w}); }
};

// Converts into a local value first, so a refused one leaves the field as it was. The slot must
// really hold a V::T; the cast cannot check that, and the row chosen by the field's kind is what
// vouches for it.
template <typename V>
std::optional<FieldError> readValue(void* slot, const FieldInfo&, const json& v, FieldReading& r) {
  typename V::T value{};
  if (auto e = V::from(v, value)) return r.fail(*e);
  *static_cast<typename V::T*>(slot) = std::move(value);
  return std::nullopt;
}

template <typename V>
json writeValue(void* slot, const FieldInfo&) {
  return V::to(*static_cast<typename V::T*>(slot));
}

// Plain values hold no pointers to objects, so the clone map is not needed.
template <typename T>
void copyValue(void* from, void* to, const FieldInfo&, const CloneMap&) {
  *static_cast<T*>(to) = *static_cast<const T*>(from);
}

// ---- references -----------------------------------------------------------------------------

SceneObject* remapObject(SceneObject* o, const CloneMap& map) {
  if (!o) return nullptr;
  // An object that is not in the map was not cloned, and the reference goes on pointing at the
  // original.
  for (const auto& [from, to] : map)
    if (from == o) return to;
  return o;
}

// Finds the clone's counterpart by position: the component at index 2 of the original maps to
// index 2 of the clone. The clone must therefore already have its components, in the same order,
// when references are copied.
Component* remapComponent(Component* c, const CloneMap& map) {
  if (!c) return nullptr;
  SceneObject& owner = c->object();
  SceneObject* to = remapObject(&owner, map);
  if (to == &owner) return c;
  const auto& src = owner.components();
  for (std::size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == c) return to->components()[i].get();
  return nullptr;
}

// Serves both reference kinds; the row's setReference decides whether the object itself or a
// component on it is stored. A null clears the reference at once, even when paths are being left
// for later.
std::optional<FieldError> readReference(void* slot, const FieldInfo& f, const json& v, FieldReading& r) {
  const FieldKindOps& ops = fieldKindOps(f.kind);
  if (v.is_null()) {
    ops.setReference(slot, f, nullptr);
    return std::nullopt;
  }
  if (!v.is_string()) return r.fail(found("an object path or null", v));
  const std::string path = v.get<std::string>();
  // With no resolver the path is queued together with the place it belongs to, and the slot is
  // left alone for now. setReferenceAt can fill such a place once the object is known.
  if (!r.resolveNow) {
    r.refs.push_back({r.pointer, path});
    return std::nullopt;
  }
  SceneObject* o = r.resolveNow(path);
  if (!o) return r.fail("expected the path of an active object, found '" + path + "'");
  ops.setReference(slot, f, o);
  return std::nullopt;
}

void setObjectRef(void* slot, const FieldInfo&, SceneObject* target) {
  *static_cast<SceneObject**>(slot) = target;
}

// A path names only an object, so findComponent picks the component on it. A null target clears
// the reference.
void setComponentRef(void* slot, const FieldInfo& f, SceneObject* target) {
  *static_cast<Component**>(slot) = target ? f.findComponent(*target) : nullptr;
}

json writeObjectRef(void* slot, const FieldInfo&) {
  SceneObject* o = *static_cast<SceneObject**>(slot);
  return o ? json(o->path()) : json(nullptr);
}

// Writes the path of the owning object, the form readReference takes; reading it back picks the
// component anew through findComponent.
json writeComponentRef(void* slot, const FieldInfo&) {
  Component* c = *static_cast<Component**>(slot);
  return c ? json(c->object().path()) : json(nullptr);
}

void copyObjectRef(void* from, void* to, const FieldInfo&, const CloneMap& map) {
  *static_cast<SceneObject**>(to) = remapObject(*static_cast<SceneObject**>(from), map);
}

void copyComponentRef(void* from, void* to, const FieldInfo&, const CloneMap& map) {
  *static_cast<Component**>(to) = remapComponent(*static_cast<Component**>(from), map);
}

// ---- lists ----------------------------------------------------------------------------------

std::optional<std::size_t> parseIndex(std::string_view segment) {
  // An unsigned from_chars takes no sign, so "-1" and "+1" are refused, and "2x" fails because the
  // whole segment must be used.
  std::size_t i = 0;
  const char* end = segment.data() + segment.size();
  auto [p, ec] = std::from_chars(segment.data(), end, i);
  if (segment.empty() || ec != std::errc() || p != end) return std::nullopt;
  return i;
}

// Sets why only on failure. In a list of 3 the last valid index is 2; index 3 gives "no index 3 in
// a list of 3".
std::optional<std::size_t> indexIn(std::string_view segment, std::size_t count, std::string& why) {
  auto i = parseIndex(segment);
  if (!i)
    why = fmt::format("expected a list index, found '{}'", segment);
  else if (*i >= count)
    why = fmt::format("no index {} in a list of {}", *i, count);
  return i && *i < count ? i : std::nullopt;
}

// The element of a plain list: a field of the element kind with no name.
template <FieldKind E>
const FieldInfo& elementInfo() {
  // Only kind is filled in. An element kind whose functions need more of FieldInfo, as
  // setComponentRef needs findComponent, cannot use this.
  static const FieldInfo info = [] {
    FieldInfo f;
    f.kind = E;
    return f;
  }();
  return info;
}

Why checkArray(const FieldInfo& f, const json& v, std::string_view what) {
  if (!v.is_array()) return found(what, v);
  // A fixedSize of 0 means any length is accepted.
  if (f.fixedSize && v.size() != f.fixedSize)
    return fmt::format("expected an array of {}, found {}", f.fixedSize, describeJson(v));
  return std::nullopt;
}

// Reads element i into `into` with the element kind, the pointer naming the element.
std::optional<FieldError> readElement(const FieldKindOps& ops, void* into, const FieldInfo& elem,
                                      const json& v, std::size_t i, FieldReading& r) {
  // For element 2 of a list at "/items" the pointer reads "/items/2" during the read, so a queued
  // reference or an error inside it carries that place. It is cut back afterwards, on failure too,
  // ready for the next element.
  const std::size_t mark = r.pointer.size();
  r.pointer += "/" + std::to_string(i);
  auto e = ops.read(into, elem, v, r);
  r.pointer.resize(mark);
  return e;
}

// Read whole into a new list and swapped in, so a bad element leaves the old list.
template <typename T, FieldKind E>
std::optional<FieldError> readList(void* slot, const FieldInfo& f, const json& v, FieldReading& r) {
  if (auto e = checkArray(f, v, "an array")) return r.fail(*e);
  const FieldKindOps& ops = fieldKindOps(E);
  // Sized once before the loop, so element addresses hold while reading. Object references start
  // as null and stay so if their paths are queued for later.
  std::vector<T> list(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if constexpr (std::is_same_v<T, bool>) {  // std::vector<bool> elements have no address
      bool b = false;
      if (auto e = readElement(ops, &b, elementInfo<E>(), v[i], i, r)) return e;
      list[i] = b;
    } else {
      if (auto e = readElement(ops, &list[i], elementInfo<E>(), v[i], i, r)) return e;
    }
  }
  // The old elements end up in the local list and are destroyed on return.
  static_cast<std::vector<T>*>(slot)->swap(list);
  return std::nullopt;
}

template <typename T, FieldKind E>
json writeList(void* slot, const FieldInfo&) {
  json out = json::array();
  for (auto&& item : *static_cast<std::vector<T>*>(slot)) {
    T value = item;  // a copy: std::vector<bool> hands out proxies
    out.push_back(fieldKindOps(E).write(&value, elementInfo<E>()));
  }
  return out;
}

template <typename T, FieldKind E>
void copyList(void* from, void* to, const FieldInfo&, const CloneMap& map) {
  auto& src = *static_cast<std::vector<T>*>(from);
  auto& dst = *static_cast<std::vector<T>*>(to);
  // The plain assignment gives the copy its length. For pointer elements the loop below then
  // replaces each with its remapped target; other element types are finished here.
  dst = src;
  if constexpr (std::is_pointer_v<T>)
    for (std::size_t i = 0; i < src.size(); ++i)
      fieldKindOps(E).copy(&src[i], &dst[i], elementInfo<E>(), map);
}

template <typename T, FieldKind E>
std::optional<FieldSlot> listPart(void* slot, const FieldInfo&, std::string_view segment, std::string& why) {
  auto& list = *static_cast<std::vector<T>*>(slot);
  auto i = indexIn(segment, list.size(), why);
  if (!i) return std::nullopt;
  // The slot points into the vector's own storage, so it is valid only until the list changes
  // size.
  return FieldSlot{&list[*i], &elementInfo<E>()};
}

// ---- records --------------------------------------------------------------------------------

std::optional<FieldError> readMembers(void* record, const RecordInfo& rec, const json& v, FieldReading& r) {
  if (!v.is_object())
    return r.fail(
        found(fmt::format("a record of type {} (an object of {})", rec.name, rec.memberNames()), v));
  // Goes by the keys present in the JSON: a member that is left out is not touched, and an unknown
  // key is an error, so a misspelt name does not pass unnoticed.
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::size_t mark = r.pointer.size();
    r.pointer += "/" + it.key();
    const FieldInfo* m = rec.member(it.key());
    if (!m)
      return r.fail(
          fmt::format("expected a member of {} ({}), found '{}'", rec.name, rec.memberNames(), it.key()));
    if (auto e = fieldKindOps(m->kind).read(m->address(record), *m, it.value(), r)) return e;
    r.pointer.resize(mark);
  }
  return std::nullopt;
}

json writeMembers(void* record, const RecordInfo& rec) {
  json out = json::object();
  // Writes every registered member, including those that still hold their default.
  for (const FieldInfo& m : rec.members) out[m.name] = fieldKindOps(m.kind).write(m.address(record), m);
  return out;
}

void copyMembers(void* from, void* to, const RecordInfo& rec, const CloneMap& map) {
  rec.assign(to, from);  // whole, so what is not registered is copied too
  // The assignment leaves references pointing where the source's do; this pass sends each
  // registered member through its kind's copy, which remaps them.
  for (const FieldInfo& m : rec.members) fieldKindOps(m.kind).copy(m.address(from), m.address(to), m, map);
}

// Members the object leaves out take the type's defaults. Read in place, so references left
// for later find the record by pointer; a bad member puts the record back as it was.
std::optional<FieldError> readRecord(void* slot, const FieldInfo& f, const json& v, FieldReading& r) {
  const RecordInfo& rec = *f.record;
  // The snapshot must come before the reset, which overwrites the slot. With old values a=5, b=7
  // and defaults a=1, b=2, reading {"a": 9} ends with a=9, b=2, while a bad member brings back
  // a=5, b=7.
  std::shared_ptr<void> before = rec.make();
  rec.assign(before.get(), slot);
  rec.assign(slot, rec.make().get());
  auto e = readMembers(slot, rec, v, r);
  if (e) rec.assign(slot, before.get());
  return e;
}

json writeRecord(void* slot, const FieldInfo& f) {
  return writeMembers(slot, *f.record);
}

void copyRecord(void* from, void* to, const FieldInfo& f, const CloneMap& map) {
  copyMembers(from, to, *f.record, map);
}

std::optional<FieldSlot> recordPart(void* slot, const FieldInfo& f, std::string_view segment,
                                    std::string& why) {
  const RecordInfo& rec = *f.record;
  const FieldInfo* m = rec.member(segment);
  if (!m) {
    why = fmt::format("{} has no member '{}' ({})", rec.name, segment, rec.memberNames());
    return std::nullopt;
  }
  // The address lies inside the record itself, so the slot lasts only as long as the record stays
  // where it is.
  return FieldSlot{m->address(slot), m};
}

std::optional<FieldError> readRecordList(void* slot, const FieldInfo& f, const json& v, FieldReading& r) {
  const RecordInfo& rec = *f.record;
  if (auto e = checkArray(f, v, fmt::format("an array of {} records", rec.name))) return r.fail(*e);
  std::shared_ptr<void> list = rec.makeList();
  rec.resize(list.get(), v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::size_t mark = r.pointer.size();
    r.pointer += "/" + std::to_string(i);
    // Calls readMembers, not readRecord: these records belong to a new list, so there is no
    // earlier value to save or put back.
    if (auto e = readMembers(rec.at(list.get(), i), rec, v[i], r)) return e;
    r.pointer.resize(mark);
  }
  rec.swapLists(slot, list.get());  // only now: a bad record leaves the old list
  return std::nullopt;
}

json writeRecordList(void* slot, const FieldInfo& f) {
  const RecordInfo& rec = *f.record;
  json out = json::array();
  for (std::size_t i = 0; i < rec.count(slot); ++i) out.push_back(writeMembers(rec.at(slot, i), rec));
  return out;
}

void copyRecordList(void* from, void* to, const FieldInfo& f, const CloneMap& map) {
  const RecordInfo& rec = *f.record;
  // Must come first: it brings the target to the same length, so that rec.at(to, i) exists for
  // each i in the loop.
  rec.assignList(to, from);
  for (std::size_t i = 0; i < rec.count(from); ++i) copyMembers(rec.at(from, i), rec.at(to, i), rec, map);
}

std::optional<FieldSlot> recordListPart(void* slot, const FieldInfo& f, std::string_view segment,
                                        std::string& why) {
  const RecordInfo& rec = *f.record;
  auto i = indexIn(segment, rec.count(slot), why);
  if (!i) return std::nullopt;
  // Handing on rec.element as the field lets a path continue from the list index into the record's
  // members.
  return FieldSlot{rec.at(slot, *i), &rec.element};
}

// ---- the table, in the order of FieldKind ---------------------------------------------------

template <typename V>
constexpr FieldKindOps valueKind(FieldKind kind, const char* name, bool plainText = false) {
  // The two nulls say that a plain value is no reference and has no parts. In the table only the
  // string row sets plainText.
  return {kind, name, readValue<V>, writeValue<V>, copyValue<typename V::T>, nullptr, nullptr, plainText};
}

// A bool list can be read, written and copied whole, but a path such as "/0" below it is answered
// with "has no parts".
template <typename T, FieldKind E>
constexpr FieldKindOps listKind(FieldKind kind, const char* name) {
  if constexpr (std::is_same_v<T, bool>)  // std::vector<bool> has no element to point at
    return {kind, name, readList<T, E>, writeList<T, E>, copyList<T, E>, nullptr, nullptr, false};
  else
    return {kind, name, readList<T, E>, writeList<T, E>, copyList<T, E>, nullptr, listPart<T, E>, false};
}

// fieldKindOps indexes this table directly with the enum value and checks no range. A new kind
// needs its row at the same position as its enumerator.
constexpr FieldKindOps kKinds[] = {
    valueKind<BoolValue>(FieldKind::Bool, "bool"),
    valueKind<IntValue>(FieldKind::Int, "int"),
    valueKind<FloatValue>(FieldKind::Float, "float"),
    valueKind<StringValue>(FieldKind::String, "string", true),
    valueKind<Vec2Value>(FieldKind::Vec2, "vec2"),
    valueKind<Vec3Value>(FieldKind::Vec3, "vec3"),
    valueKind<Vec4Value>(FieldKind::Vec4, "vec4"),
    {FieldKind::ObjectRef, "object reference", readReference, writeObjectRef, copyObjectRef, setObjectRef,
     nullptr, false},
    {FieldKind::ComponentRef, "component reference", readReference, writeComponentRef, copyComponentRef,
     setComponentRef, nullptr, false},
    listKind<int, FieldKind::Int>(FieldKind::IntList, "int list"),
    listKind<float, FieldKind::Float>(FieldKind::FloatList, "float list"),
    listKind<std::string, FieldKind::String>(FieldKind::StringList, "string list"),
    listKind<bool, FieldKind::Bool>(FieldKind::BoolList, "bool list"),
    listKind<SceneObject*, FieldKind::ObjectRef>(FieldKind::ObjectRefList, "object reference list"),
    listKind<Vec3, FieldKind::Vec3>(FieldKind::Vec3List, "vec3 list"),
    {FieldKind::Record, "record", readRecord, writeRecord, copyRecord, nullptr, recordPart, false},
    {FieldKind::RecordList, "record list", readRecordList, writeRecordList, copyRecordList, nullptr,
     recordListPart, false},
};

// Catches a missing or surplus row at build time. Two swapped rows would still pass, which is why
// the next assertion compares each row's kind with its index.
static_assert(std::size(kKinds) == kFieldKindCount, "one row per field kind");
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != static_cast<FieldKind>(i)) return false;
      return true;
    }(),
    "rows in the order of FieldKind");

// One path segment below a slot.
std::optional<FieldSlot> partOf(FieldSlot slot, std::string_view segment, std::string& why) {
  const FieldKindOps& ops = fieldKindOps(slot.field->kind);
  // A null part function marks a kind that paths cannot enter.
  if (!ops.part) {
    why = fmt::format("a value of kind {} has no parts", ops.name);
    return std::nullopt;
  }
  return ops.part(slot.at, *slot.field, segment, why);
}

}  // namespace

const FieldKindOps& fieldKindOps(FieldKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

const char* fieldKindName(FieldKind kind) {
  return fieldKindOps(kind).name;
}

// Follows a pointer such as "/2/name" from the slot: "2" selects the list element, then "name" the
// member of that record. An empty pointer returns the slot itself. Segments are used as written,
// without JSON Pointer escapes, which matches how readMembers appends its keys. why may be null.
std::optional<FieldSlot> fieldPart(FieldSlot slot, std::string_view pointer, std::string* why) {
  std::string reason;
  while (!pointer.empty()) {
    if (pointer.front() != '/') {
      if (why) *why = fmt::format("expected a path of parts such as /0/name, found '{}'", pointer);
      return std::nullopt;
    }
    pointer.remove_prefix(1);
    const std::size_t slash = pointer.find('/');
    const std::string_view segment = pointer.substr(0, slash);
    auto next = partOf(slot, segment, reason);
    if (!next) {
      if (why) *why = reason;
      return std::nullopt;
    }
    slot = *next;
    // The rest keeps its leading slash: after "2" in "/2/name" it is "/name", which the check at
    // the top of the loop expects.
    pointer = slash == std::string_view::npos ? std::string_view() : pointer.substr(slash);
  }
  return slot;
}

// Unlike fieldPart, the path starts with a field name and no slash, as in "items/2/name". The name
// is looked up on the component's type, and the remaining segments go through partOf one at a
// time.
std::optional<FieldSlot> findFieldPath(Component& c, std::string_view path, std::string* why) {
  const std::size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  const FieldInfo* f = c.type().field(name);
  if (!f) {
    if (why) *why = fmt::format("{} has no field {}", c.type().name, name);
    return std::nullopt;
  }
  FieldSlot slot{f->slotIn(c), f};
  std::size_t done = slash;
  while (done != std::string_view::npos) {
    const std::size_t next = path.find('/', done + 1);
    std::string reason;
    // done is the slash before the segment and next the one after it. In "items/2/name" they are 5
    // and 7, so the segment starts at 6 and is 7 - 5 - 1 = 1 character long; the last segment runs
    // to the end.
    auto part =
        partOf(slot, path.substr(done + 1, next == std::string_view::npos ? next : next - done - 1), reason);
    if (!part) {
      // Quotes the path up to and including the segment that failed, as in "items/9: no index 9 in
      // a list of 3".
      if (why) *why = fmt::format("{}: {}", path.substr(0, next), reason);
      return std::nullopt;
    }
    slot = *part;
    done = next;
  }
  return slot;
}

// Returns false and changes nothing when the pointer leads nowhere or ends at a value that is not
// a reference, such as a number or a whole list.
bool setReferenceAt(FieldSlot slot, std::string_view pointer, SceneObject* target) {
  auto s = fieldPart(slot, pointer);
  if (!s) return false;
  const FieldKindOps& ops = fieldKindOps(s->field->kind);
  if (!ops.setReference) return false;
  ops.setReference(s->at, *s->field, target);
  return true;
}

}  // namespace dl
