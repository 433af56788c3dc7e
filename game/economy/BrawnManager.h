#pragma once
// The one holder of the player's coins, stamina ("brawns") and its refill clock, the volumes and
// the highest unlocked level. Each value is cached; the reads say when the store is asked again.
// Every setter writes its key and saves the store at once, so a balance change is never lost.
#include <chrono>
#include <string>

#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "game/economy/PrefKeys.h"

namespace game {

class BrawnManager {
 public:
  // Created on first use, with the services installed by UseServices.
  static BrawnManager& Instance();
  // Installed once by the app and kept alive by it; tests install their own before ResetInstance.
  static void UseServices(dl::PrefStore& store, dl::DeviceClock& clock);
  // Drops the instance; the next Instance() starts with every cache unread.
  static void ResetInstance();

  BrawnManager(const BrawnManager&) = delete;
  BrawnManager& operator=(const BrawnManager&) = delete;

  int coins = 0;  // 0 means "ask the store on the next read"
  std::string CoinsPPName;
  int brawns = -1;  // -1 means "not read yet"
  std::string BrawnsPPName;
  int BrawnsMax = 10;
  int BrawnsTime = 300;  // seconds per refilled point
  std::chrono::seconds nextGetBrawnsTime{0};
  std::string getBrawnsTime;  // refill clock start as date-time text; "" means "not read yet"
  std::string BrawnsTimePPName;
  float musicValue = 1.0f;
  std::string MusicPPName;
  float soundValue = 1.0f;
  std::string SoundPPName;
  int tempLevelId = 1;
  int tempModeId = 0;
  std::string levelSaveName;
  int levels = 1;  // while 1, every read asks the store

  int Coins();
  void SetCoins(int value);
  // Both read the stored balance first, so a change on an unread cache never replaces it.
  // Neither checks the result: callers compare Coins() before DelCoins.
  void AddCoins(int n);
  void DelCoins(int n);
  // A purchase: the balance less `price` and `key` = `value` reach the store in one save, so a
  // process that dies mid-purchase keeps either both or neither.
  void DelCoins(int price, const std::string& key, int value);
  // A prize that marks what paid it (a grid box opened): both reach the store in one save.
  void AddCoins(int n, const std::string& key, int value);

  int Brawns();
  void SetBrawns(int value);
  // Rewards: no ceiling.
  void AddBrawns(int n);
  void AddBrawns(int n, const std::string& key, int value);
  // Refills: capped at BrawnsMax, which also pulls a rewarded surplus back down to the cap.
  void AddBrawnByTime(int n);

  std::string GetBrawnsTime();
  void SetBrawnsTime(const std::string& value);

  // Volumes are re-read from the store on every call.
  float MusicValue();
  void SetMusicValue(float value);
  void ChangeMusicValue(float delta);
  float SoundValue();
  void SetSoundValue(float value);
  void ChangeSoundValue(float delta);

  int Levels();
  void SetLevels(int value);
  // Unlocks one more level: stores Levels + 1 and returns it.
  int NextLevel();

  // On the very first run (the int under `firstKey` is still 0): full stamina, the refill clock
  // started now, level 1 unlocked, then the flag stored. Returns whether it ran.
  bool FirstRunSetup(const std::string& firstKey = std::string(PrefKeys::kFirstTestValue));

  struct RefillStatus {
    std::string timerText;      // "m:s" of the span since the clock start, e.g. "4:5"
    bool timerVisible = false;  // only while stamina is below the cap
    bool staminaChanged = false;
    std::string staminaText;  // "6/10"
    int pointsAdded = 0;
  };
  // One tick of the stamina refill, for the main panel's labels. Once more than BrawnsTime has
  // passed, the whole periods become points and the clock restarts at now (timer "0:0"); the part
  // of a period left over is dropped. A clock start in the future counts as no time passed.
  RefillStatus RefillTick();

  // "m:s" of a span: the minute component (minutes modulo 60) and seconds, no leading zeros.
  static std::string FormatTimer(std::chrono::seconds span);

 private:
  BrawnManager();
  dl::PrefStore& store() const;
  dl::DeviceClock& clock() const;
};

}  // namespace game
