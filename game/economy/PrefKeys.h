#pragma once
// Every preference key the game stores, in one table: its name, type and default. Game code names
// keys through the constants and helpers here; the console reads the table to tell what a key is.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"

namespace game {

struct PrefKeyEntry {
  // The whole key, or for a numbered family the prefix a decimal index is appended to.
  std::string_view name;
  dl::PrefStore::Type type = dl::PrefStore::Type::Int;
  bool numbered = false;
  // Only the default of `type` is meaningful.
  int intDefault = 0;
  float floatDefault = 0.0f;
  std::string_view stringDefault = {};
  // Numbered families: the indices that exist; lastIndex -1 leaves the family open-ended.
  int firstIndex = 0;
  int lastIndex = -1;
  std::string_view note = {};
};

struct PrefKeyMatch {
  const PrefKeyEntry* entry = nullptr;
  int index = -1;  // numbered families only
};

namespace PrefKeys {

inline constexpr std::string_view kTarvexCoins = "TarvexCoins";
inline constexpr std::string_view kTestBrawns = "TestBrawns";
inline constexpr std::string_view kTestBrawnsTime = "TestBrawnsTime";
inline constexpr std::string_view kTestLevels = "TestLevels";
inline constexpr std::string_view kFirstTestValue = "FirstTestValue";
inline constexpr std::string_view kGameMusicValue = "GameMusicValue";
inline constexpr std::string_view kGameSoundValue = "GameSoundValue";
inline constexpr std::string_view kLevelSceneName = "LevelSceneName";
inline constexpr std::string_view kCurrentIndexEndLessMode = "currentIndexEndLessMode";
inline constexpr std::string_view kCurrentIndexMissionMode = "currentIndexMissionMode";
inline constexpr std::string_view kWeaponIndex = "WeaponIndex";
inline constexpr std::string_view kVolume = "volume";
inline constexpr std::string_view kSensitivy = "sensitivy";
inline constexpr std::string_view kAutofire = "autofire";
inline constexpr std::string_view kAgreePrivacyPolicy = "Agree to the privacy policy";
inline constexpr std::string_view kCurrentSkinNum = "CurrentSkinNum";
inline constexpr std::string_view kCurrentWearNum = "CurrentWearNum";
inline constexpr std::string_view kCurrentZindleSkinNum = "CurrentZindleSkinNum";
inline constexpr std::string_view kCurrentQuellinSkinNum = "CurrentQuellinSkinNum";
inline constexpr std::string_view kCheckDayCount = "checkDayCount";
inline constexpr std::string_view kCheckDay = "checkDay";
inline constexpr std::string_view kMorlandyPackGetState = "MorlandyPackGetState";
inline constexpr std::string_view kMorlandyLotteryDrawCount = "MorlandyLotteryDrawCount";
inline constexpr std::string_view kItemTruck1 = "ItemTruck1";
inline constexpr std::string_view kItemTruck3 = "ItemTruck3";
inline constexpr std::string_view kItemTrailer3 = "ItemTrailer3";
inline constexpr std::string_view kItemTrailer4 = "ItemTrailer4";
inline constexpr std::string_view kItemTrailer5 = "ItemTrailer5";
inline constexpr std::string_view kItemTrailer7 = "ItemTrailer7";
// Added to the game's own keys: the corner map's switch, 1 shown and 0 hidden.
inline constexpr std::string_view kShowMinimap = "ShowMinimap";
inline constexpr int kShowMinimapDefault = 1;
// Added: the first-match hints already done, one bit per hint (MatchHints); 0 shows them all.
inline constexpr std::string_view kHintsDone = "HintsDone";
// Added: the controls screen's settings (docs/input.md, "Control settings").
inline constexpr std::string_view kControlLookX = "ControlLookX";
inline constexpr std::string_view kControlLookY = "ControlLookY";
inline constexpr std::string_view kControlInvertY = "ControlInvertY";
inline constexpr std::string_view kControlFieldOfView = "ControlFieldOfView";
inline constexpr std::string_view kControlDeadZone = "ControlDeadZone";
inline constexpr std::string_view kControlStickSize = "ControlStickSize";
inline constexpr std::string_view kControlLeftHanded = "ControlLeftHanded";
inline constexpr std::string_view kControlGamepadLook = "ControlGamepadLook";
inline constexpr float kControlLookDefault = 1.0f;
inline constexpr float kControlFieldOfViewDefault = 0.0f;  // the camera's own
inline constexpr float kControlDeadZoneDefault = 0.1f;
inline constexpr float kControlStickSizeDefault = 1.0f;
inline constexpr float kControlGamepadLookDefault = 1.0f;
// The desktop keys, one string key each: "ControlKey" + the binding's name.
inline constexpr std::string_view kControlKeyForward = "ControlKeyForward";
inline constexpr std::string_view kControlKeyBack = "ControlKeyBack";
inline constexpr std::string_view kControlKeyLeft = "ControlKeyLeft";
inline constexpr std::string_view kControlKeyRight = "ControlKeyRight";
inline constexpr std::string_view kControlKeyFire = "ControlKeyFire";
inline constexpr std::string_view kControlKeyJump = "ControlKeyJump";
inline constexpr std::string_view kControlKeyRun = "ControlKeyRun";
inline constexpr std::string_view kControlKeySwitch = "ControlKeySwitch";
inline constexpr std::string_view kControlKeyMinimap = "ControlKeyMinimap";

// The gun that is owned without a "Vantorq" entry.
inline constexpr int kAlwaysOwnedGun = 0;

// Numbered keys: prefix + decimal index, e.g. gun(3) == "gun3".
std::string mapELM(int map);
std::string levelpassMap(int map);
std::string gun(int gun);
std::string vantorq(int gun);
std::string runItemSkin(int skin);
std::string runItemWear(int wear);
std::string zindleItemSkin(int skin);
std::string quellinItemSkin(int skin);
std::string checkInRecord(int day);  // day 0..6
std::string girdBox(int box);        // box 0..8

std::span<const PrefKeyEntry> all();

// The entry a stored key belongs to: an exact name, or a family prefix followed by an index in
// its range written plainly (no sign, no leading zeros). nullopt for keys the game never writes.
std::optional<PrefKeyMatch> find(std::string_view key);

// The default as the console shows it: "0", "0.5", or the string itself.
std::string defaultText(const PrefKeyEntry& entry);

}  // namespace PrefKeys
}  // namespace game
