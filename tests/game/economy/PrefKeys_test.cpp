/*
 * Checks how PrefKeys::find turns a stored preference key into its catalogue entry and, for a
 * numbered family, the number at its end. One parameterised suite feeds it literal keys, both
 * known and rejected, and a second feeds it keys made by the builder functions, so builders and
 * lookup are held to the same spelling. Two further tests walk the table itself and a handwritten
 * list of name constants, which catches an entry that hides another or a constant with no entry.
 * The tests share no state and can run in any order.
 */
#include "game/economy/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

using Type = dl::PrefStore::Type;

// One key and the result find() must give for it. An index of -1 marks an exact name; a family row
// holds the family name and the parsed number. In rows whose entryName is null the last three
// fields are not read, because the test returns before it gets to them.
struct LookupCase {
  const char* key;
  const char* entryName;  // nullptr: not a key the game writes
  int index;
  Type type;
  const char* defaultText;
};
// gtest picks this overload up by argument lookup and prints the key in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << '"' << c.key << '"';
}

class PrefKeyLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PrefKeyLookup, FindsTheEntryTypeAndDefault) {
  const LookupCase& c = GetParam();
  const auto match = PrefKeys::find(c.key);
  // The streamed text is evaluated just when the expectation fails, which means a match exists, so
  // following match->entry there does not touch an empty result.
  if (!c.entryName) {
    EXPECT_FALSE(match) << "matched " << match->entry->name;
    return;
  }
  // ASSERT rather than EXPECT, because the lines below dereference the match.
  ASSERT_TRUE(match);
  // For a family this is the name without its digits: "gun12" must give "gun" here and 12 as the
  // index.
  EXPECT_EQ(match->entry->name, c.entryName);
  EXPECT_EQ(match->index, c.index);
  EXPECT_EQ(match->entry->type, c.type);
  // Comparing the default as text lets one column serve integer, float and string entries, for
  // example "-1", "0.5" and "left shift".
  EXPECT_EQ(PrefKeys::defaultText(*match->entry), c.defaultText);
}

// The rejected rows mark the edges of the grammar. Numbers one past a family's end fail
// (CheckInRecord7, GirdBox9), as do signs, spaces, a leading zero, trailing letters, a number too
// big for a 32-bit int, and a different letter case. A digit after an exact name fails too, as in
// "TarvexCoins1".
INSTANTIATE_TEST_SUITE_P(
    Keys, PrefKeyLookup,
    ::testing::Values(
        LookupCase{"TarvexCoins", "TarvexCoins", -1, Type::Int, "0"},
        LookupCase{"TestBrawnsTime", "TestBrawnsTime", -1, Type::String, ""},
        LookupCase{"GameMusicValue", "GameMusicValue", -1, Type::Float, "0"},
        LookupCase{"volume", "volume", -1, Type::Float, "0.5"},
        LookupCase{"sensitivy", "sensitivy", -1, Type::Float, "0.5"},
        LookupCase{"autofire", "autofire", -1, Type::Int, "1"},
        LookupCase{"CurrentWearNum", "CurrentWearNum", -1, Type::Int, "-1"},
        LookupCase{"Agree to the privacy policy", "Agree to the privacy policy", -1, Type::String, ""},
        LookupCase{"currentIndexEndLessMode", "currentIndexEndLessMode", -1, Type::Int, "0"},
        LookupCase{"ItemTruck1", "ItemTruck1", -1, Type::Int, "0"},
        LookupCase{"ItemTrailer7", "ItemTrailer7", -1, Type::Int, "0"},
        LookupCase{"ShowMinimap", "ShowMinimap", -1, Type::Int, "1"},
        LookupCase{"ControlLookX", "ControlLookX", -1, Type::Float, "1"},
        LookupCase{"ControlLookY", "ControlLookY", -1, Type::Float, "1"},
        LookupCase{"ControlInvertY", "ControlInvertY", -1, Type::Int, "0"},
        LookupCase{"ControlFieldOfView", "ControlFieldOfView", -1, Type::Float, "0"},
        LookupCase{"ControlDeadZone", "ControlDeadZone", -1, Type::Float, "0.1"},
        LookupCase{"ControlStickSize", "ControlStickSize", -1, Type::Float, "1"},
        LookupCase{"ControlLeftHanded", "ControlLeftHanded", -1, Type::Int, "0"},
        LookupCase{"ControlGamepadLook", "ControlGamepadLook", -1, Type::Float, "1"},
        LookupCase{"ControlKeyForward", "ControlKeyForward", -1, Type::String, "w"},
        LookupCase{"ControlKeyRun", "ControlKeyRun", -1, Type::String, "left shift"},
        LookupCase{"ControlKeyMinimap", "ControlKeyMinimap", -1, Type::String, "m"},
        // Numbered families.
        LookupCase{"gun0", "gun", 0, Type::Int, "0"}, LookupCase{"gun12", "gun", 12, Type::Int, "0"},
        LookupCase{"levelpassMap3", "levelpassMap", 3, Type::Int, "1"},
        LookupCase{"mapELM0", "mapELM", 0, Type::Int, "0"},
        LookupCase{"Vantorq4", "Vantorq", 4, Type::Int, "0"},
        LookupCase{"RunItemWear2", "RunItemWear", 2, Type::Int, "0"},
        LookupCase{"CheckInRecord0", "CheckInRecord", 0, Type::Int, "0"},
        LookupCase{"CheckInRecord6", "CheckInRecord", 6, Type::Int, "0"},
        LookupCase{"GirdBox8", "GirdBox", 8, Type::Int, "0"},
        // Not keys the game writes.
        LookupCase{"CheckInRecord7", nullptr, 0, Type::Int, ""},
        LookupCase{"GirdBox9", nullptr, 0, Type::Int, ""}, LookupCase{"gun", nullptr, 0, Type::Int, ""},
        LookupCase{"gun-1", nullptr, 0, Type::Int, ""}, LookupCase{"gun+1", nullptr, 0, Type::Int, ""},
        LookupCase{"gun01", nullptr, 0, Type::Int, ""}, LookupCase{"gun 1", nullptr, 0, Type::Int, ""},
        LookupCase{"gun1x", nullptr, 0, Type::Int, ""},
        LookupCase{"gun99999999999", nullptr, 0, Type::Int, ""},
        LookupCase{"Gun1", nullptr, 0, Type::Int, ""}, LookupCase{"Volume", nullptr, 0, Type::Int, ""},
        LookupCase{"showMinimap", nullptr, 0, Type::Int, ""},
        LookupCase{"ItemTruck2", nullptr, 0, Type::Int, ""},
        LookupCase{"TarvexCoins1", nullptr, 0, Type::Int, ""}, LookupCase{"", nullptr, 0, Type::Int, ""}));

// A builder function, the number to give it and the literal key expected back. The literal is
// written out in full so that a changed prefix in the builder shows up even if the table was
// changed with it.
struct HelperCase {
  std::string (*make)(int);
  int index;
  const char* key;
};
void PrintTo(const HelperCase& c, std::ostream* os) {
  *os << c.key;
}

class PrefKeyHelper : public ::testing::TestWithParam<HelperCase> {};

// Goes round the whole loop: number to key through the builder, then key back to family and number
// through find(). For {gun, 3} the key is "gun3", the entry is "gun", the index is 3, and name
// plus index gives "gun3" again.
TEST_P(PrefKeyHelper, BuildsTheKeyThatLooksUpToItsFamily) {
  const HelperCase& c = GetParam();
  const std::string key = c.make(c.index);
  EXPECT_EQ(key, c.key);
  const auto match = PrefKeys::find(key);
  ASSERT_TRUE(match);
  // An exact entry that happened to be spelled like the built key would also match, so the entry
  // has to be a numbered one.
  EXPECT_TRUE(match->entry->numbered);
  EXPECT_EQ(match->index, c.index);
  EXPECT_EQ(std::string(match->entry->name) + std::to_string(c.index), key);
}

INSTANTIATE_TEST_SUITE_P(Families, PrefKeyHelper,
                         ::testing::Values(HelperCase{PrefKeys::gun, 3, "gun3"},
                                           HelperCase{PrefKeys::mapELM, 2, "mapELM2"},
                                           HelperCase{PrefKeys::levelpassMap, 10, "levelpassMap10"},
                                           HelperCase{PrefKeys::vantorq, 0, "Vantorq0"},
                                           HelperCase{PrefKeys::runItemSkin, 5, "RunItemSkin5"},
                                           HelperCase{PrefKeys::runItemWear, 1, "RunItemWear1"},
                                           HelperCase{PrefKeys::zindleItemSkin, 7, "ZindleItemSkin7"},
                                           HelperCase{PrefKeys::quellinItemSkin, 11, "QuellinItemSkin11"},
                                           HelperCase{PrefKeys::checkInRecord, 6, "CheckInRecord6"},
                                           HelperCase{PrefKeys::girdBox, 0, "GirdBox0"}));

// Guards for edits to the table: a new entry must not shadow or be shadowed by another.
TEST(PrefKeyTable, EveryEntryIsFoundAsItself) {
  // The set compares string contents, so two entries with the same name clash wherever their text
  // is stored.
  std::set<std::string_view> names;
  for (const PrefKeyEntry& e : PrefKeys::all()) {
    SCOPED_TRACE(std::string(e.name));
    // insert() reports false in its second member when the name was already in the set.
    EXPECT_TRUE(names.insert(e.name).second) << "listed twice";
    // A family name without a number is not a valid key, so the probe for a family adds its first
    // index. An exact entry is looked up by its name alone.
    const std::string probe =
        e.numbered ? std::string(e.name) + std::to_string(e.firstIndex) : std::string(e.name);
    const auto match = PrefKeys::find(probe);
    ASSERT_TRUE(match);
    // Compares addresses, not names: an exact entry "gun0" placed beside the family "gun" could
    // answer the probe "gun0", and a check on the key alone would not notice.
    EXPECT_EQ(match->entry, &e);
    // Only families with a lastIndex of zero or more have an upper end to test. With a last index
    // of 6, the key ending in 6 must be found and the one ending in 7 must not.
    if (e.numbered && e.lastIndex >= 0) {
      EXPECT_TRUE(PrefKeys::find(std::string(e.name) + std::to_string(e.lastIndex)));
      EXPECT_FALSE(PrefKeys::find(std::string(e.name) + std::to_string(e.lastIndex + 1)));
    }
  }
}

TEST(PrefKeyTable, ExactNameConstantsAreCatalogued) {
  // This list is kept by hand, so a new exact-name constant is covered only once it is added here.
  for (std::string_view name : {PrefKeys::kTarvexCoins,
                                PrefKeys::kTestBrawns,
                                PrefKeys::kTestBrawnsTime,
                                PrefKeys::kTestLevels,
                                PrefKeys::kFirstTestValue,
                                PrefKeys::kGameMusicValue,
                                PrefKeys::kGameSoundValue,
                                PrefKeys::kLevelSceneName,
                                PrefKeys::kCurrentIndexEndLessMode,
                                PrefKeys::kCurrentIndexMissionMode,
                                PrefKeys::kWeaponIndex,
                                PrefKeys::kVolume,
                                PrefKeys::kSensitivy,
                                PrefKeys::kAutofire,
                                PrefKeys::kAgreePrivacyPolicy,
                                PrefKeys::kCurrentSkinNum,
                                PrefKeys::kCurrentWearNum,
                                PrefKeys::kCurrentZindleSkinNum,
                                PrefKeys::kCurrentQuellinSkinNum,
                                PrefKeys::kCheckDayCount,
                                PrefKeys::kCheckDay,
                                PrefKeys::kMorlandyPackGetState,
                                PrefKeys::kMorlandyLotteryDrawCount,
                                PrefKeys::kItemTruck1,
                                PrefKeys::kItemTruck3,
                                PrefKeys::kItemTrailer3,
                                PrefKeys::kItemTrailer4,
                                PrefKeys::kItemTrailer5,
                                PrefKeys::kItemTrailer7}) {
    const auto match = PrefKeys::find(name);
    ASSERT_TRUE(match) << name;
    // Some of these names end in a digit. "ItemTruck1" must be an entry of its own and not number
    // 1 of a family called "ItemTruck".
    EXPECT_FALSE(match->entry->numbered) << name;
  }
}

}  // namespace
}  // namespace game
