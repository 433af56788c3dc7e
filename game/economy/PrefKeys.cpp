/*
 * Describes the preference keys in a table fixed at compile time and translates between key
 * strings and table entries. Small builder functions make the entries, one per kind of key. The
 * numbered-key helpers append an index to a family prefix, and find() goes the other way, from a
 * stored string back to its entry and index. Both directions share the same prefix constants, so a
 * renamed prefix changes in both at once. Nothing here reads or writes a store.
 */
#include "game/economy/PrefKeys.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace game::PrefKeys {
namespace {

using Type = dl::PrefStore::Type;

// Fields left out keep the defaults of PrefKeyEntry, so `numbered` stays false. Designated
// initializers must follow the order in which the struct declares its members.
constexpr PrefKeyEntry intKey(std::string_view name, int def = 0, std::string_view note = {}) {
  return {.name = name, .type = Type::Int, .intDefault = def, .note = note};
}
constexpr PrefKeyEntry floatKey(std::string_view name, float def) {
  return {.name = name, .type = Type::Float, .floatDefault = def};
}
constexpr PrefKeyEntry stringKey(std::string_view name, std::string_view def = {}) {
  return {.name = name, .type = Type::String, .stringDefault = def};
}
// Like floatKey, but the note is required.
constexpr PrefKeyEntry addedFloat(std::string_view name, float def, std::string_view note) {
  return {.name = name, .type = Type::Float, .floatDefault = def, .note = note};
}
constexpr PrefKeyEntry addedKey(std::string_view name, std::string_view def) {
  return {.name = name, .type = Type::String, .stringDefault = def, .note = "added: a desktop key"};
}
// firstIndex is not set, so each family made here starts at 0. `last` is inclusive: 6 allows the
// indices 0 to 6, and -1 sets no upper end.
constexpr PrefKeyEntry intFamily(std::string_view prefix, int def, int last = -1,
                                 std::string_view note = {}) {
  return {.name = prefix,
          .type = Type::Int,
          .numbered = true,
          .intDefault = def,
          .lastIndex = last,
          .note = note};
}

// Family prefixes, kept apart from the whole keys in the header because callers reach them through
// the helper functions below.
constexpr std::string_view kMapELM = "mapELM";
constexpr std::string_view kLevelpassMap = "levelpassMap";
constexpr std::string_view kGun = "gun";
constexpr std::string_view kVantorq = "Vantorq";
constexpr std::string_view kRunItemSkin = "RunItemSkin";
constexpr std::string_view kRunItemWear = "RunItemWear";
constexpr std::string_view kZindleItemSkin = "ZindleItemSkin";
constexpr std::string_view kQuellinItemSkin = "QuellinItemSkin";
constexpr std::string_view kCheckInRecord = "CheckInRecord";
constexpr std::string_view kGirdBox = "GirdBox";

// std::to_array takes the length from the list, so a new key needs just its own line. The names
// are views of string literals, which live as long as the program.
constexpr auto kTable = std::to_array<PrefKeyEntry>({
    intKey(kTarvexCoins),
    intKey(kTestBrawns),
    stringKey(kTestBrawnsTime),
    intKey(kTestLevels),
    intKey(kFirstTestValue),
    floatKey(kGameMusicValue, 0.0f),
    floatKey(kGameSoundValue, 0.0f),
    stringKey(kLevelSceneName),
    intKey(kCurrentIndexEndLessMode),
    intKey(kCurrentIndexMissionMode),
    intFamily(kMapELM, 0),
    intFamily(kLevelpassMap, 1),
    intFamily(kGun, 0),
    stringKey(kWeaponIndex),
    floatKey(kVolume, 0.5f),
    floatKey(kSensitivy, 0.5f),
    intKey(kAutofire, 1),
    stringKey(kAgreePrivacyPolicy),
    intFamily(kVantorq, 0, -1, "gun 0 is always owned"),
    intFamily(kRunItemSkin, 0),
    intKey(kCurrentSkinNum),
    intFamily(kRunItemWear, 0),
    intKey(kCurrentWearNum, -1, "-1 wears nothing"),
    intFamily(kZindleItemSkin, 0),
    intKey(kCurrentZindleSkinNum),
    intFamily(kQuellinItemSkin, 0),
    intKey(kCurrentQuellinSkinNum),
    intFamily(kCheckInRecord, 0, 6),
    intKey(kCheckDayCount),
    stringKey(kCheckDay),
    intFamily(kGirdBox, 0, 8),
    intKey(kMorlandyPackGetState),
    intKey(kItemTruck1),
    intKey(kItemTrailer7),
    intKey(kMorlandyLotteryDrawCount),
    intKey(kItemTruck3),
    intKey(kItemTrailer3),
    intKey(kItemTrailer4),
    intKey(kItemTrailer5),
    intKey(kShowMinimap, kShowMinimapDefault, "added: the corner map, 1 shown, 0 hidden"),
    intKey(kHintsDone, 0,
           "added: the match hints done, one bit each (walk 1, look 2, attack 4, jump 8, weapon 16, grenade "
           "32)"),
    addedFloat(kControlLookX, kControlLookDefault, "added: turn speed across, times the sensitivity"),
    addedFloat(kControlLookY, kControlLookDefault, "added: turn speed up and down, times the sensitivity"),
    intKey(kControlInvertY, 0, "added: 1 turns the vertical look round"),
    addedFloat(kControlFieldOfView, kControlFieldOfViewDefault,
               "added: the view's angle, degrees; 0 keeps the camera's own"),
    addedFloat(kControlDeadZone, kControlDeadZoneDefault, "added: the sticks' dead zone, rescaled"),
    addedFloat(kControlStickSize, kControlStickSizeDefault,
               "added: the sticks' size, times the laid-out size"),
    intKey(kControlLeftHanded, 0, "added: 1 mirrors the sticks and buttons"),
    addedFloat(kControlGamepadLook, kControlGamepadLookDefault, "added: the gamepad's turn speed"),
    addedKey(kControlKeyForward, "w"),
    addedKey(kControlKeyBack, "s"),
    addedKey(kControlKeyLeft, "a"),
    addedKey(kControlKeyRight, "d"),
    addedKey(kControlKeyFire, "f"),
    addedKey(kControlKeyJump, "space"),
    addedKey(kControlKeyRun, "left shift"),
    addedKey(kControlKeySwitch, "q"),
    addedKey(kControlKeyMinimap, "m"),
});

// The index is not checked against the family's range: checkInRecord(7) returns "CheckInRecord7",
// which find() then rejects.
std::string numbered(std::string_view prefix, int index) {
  return fmt::format("{}{}", prefix, index);
}

// The index written after a prefix, in the one spelling numbered() produces.
std::optional<int> parseIndex(std::string_view digits) {
  // "0" passes but "07" does not, so each index has a single accepted spelling and two different
  // keys cannot report the same one.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  // std::from_chars would accept a leading minus, so "-1" has to be turned away here.
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits too large for an int, such as "99999999999", end here with an out-of-range error.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string mapELM(int map) {
  return numbered(kMapELM, map);
}
std::string levelpassMap(int map) {
  return numbered(kLevelpassMap, map);
}
std::string gun(int gun) {
  return numbered(kGun, gun);
}
std::string vantorq(int gun) {
  return numbered(kVantorq, gun);
}
std::string runItemSkin(int skin) {
  return numbered(kRunItemSkin, skin);
}
std::string runItemWear(int wear) {
  return numbered(kRunItemWear, wear);
}
std::string zindleItemSkin(int skin) {
  return numbered(kZindleItemSkin, skin);
}
std::string quellinItemSkin(int skin) {
  return numbered(kQuellinItemSkin, skin);
}
std::string checkInRecord(int day) {
  return numbered(kCheckInRecord, day);
}
std::string girdBox(int box) {
  return numbered(kGirdBox, box);
}

std::span<const PrefKeyEntry> all() {
  // The table has static storage, so the span stays valid for the whole run.
  return kTable;
}

std::optional<PrefKeyMatch> find(std::string_view key) {
  // Whole names are tried first, so a plain key that ends in a digit, such as "ItemTruck1",
  // matches as itself with index -1.
  for (const PrefKeyEntry& e : kTable)
    if (!e.numbered && e.name == key) return PrefKeyMatch{&e, -1};
  for (const PrefKeyEntry& e : kTable) {
    // "gun3" starts with the prefix "gun", which leaves "3" to parse. The bare prefix "gun" leaves
    // an empty text and is no match.
    if (!e.numbered || !key.starts_with(e.name)) continue;
    const std::optional<int> index = parseIndex(key.substr(e.name.size()));
    // A failed index moves on to the next family instead of ending the search, so one prefix may
    // begin with another. "GirdBox8" is within its range; "GirdBox9" is not.
    if (!index || *index < e.firstIndex || (e.lastIndex >= 0 && *index > e.lastIndex)) continue;
    // The match points into the static table, so callers may keep the pointer.
    return PrefKeyMatch{&e, *index};
  }
  return std::nullopt;
}

std::string defaultText(const PrefKeyEntry& entry) {
  switch (entry.type) {
    case dl::PrefStore::Type::Int:
      return fmt::format("{}", entry.intDefault);
    case dl::PrefStore::Type::Float:
      // The library prints the shortest text that reads back as the same float, so 0.1f shows as
      // "0.1" without stray digits.
      return fmt::format("{}", entry.floatDefault);
    case dl::PrefStore::Type::String:
      return std::string(entry.stringDefault);
  }
  // Reached only if `type` holds a value outside the three enumerators handled above.
  return {};
}

}  // namespace game::PrefKeys
