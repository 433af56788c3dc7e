/*
 * Puts a cache between the game and the preference store for coins, stamina, volumes and levels. A
 * getter goes to the store while its field holds a marker value, or on each call for volumes; a
 * setter updates field and store, then saves. Relative changes read through the getter first, so
 * they build on the stored value. RefillTick uses the same getters and setters to turn elapsed
 * clock time into stamina. UseServices should run before the first Instance(), or fallback
 * services step in.
 */
#include "game/economy/BrawnManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "game/economy/PrefKeys.h"

namespace game {
namespace {

// Plain pointers that own nothing; both stay null until UseServices or the fallback fills them.
struct Services {
  dl::PrefStore* store = nullptr;
  dl::DeviceClock* clock = nullptr;
};

Services& services() {
  static Services s;
  return s;
}

// A function-local static is built on the first call, so initialization order between source files
// does not matter.
std::unique_ptr<BrawnManager>& instanceSlot() {
  static std::unique_ptr<BrawnManager> slot;
  return slot;
}

// Used only if Instance() runs before the app installed its services: a wrong start order then
// costs this run's progress instead of crashing.
Services& fallbackServices() {
  // Statics live until the program ends, so the pointers copied into services() stay valid.
  static dl::PrefStore store("");
  static dl::DeviceClock clock = dl::DeviceClock::real();
  static Services s{&store, &clock};
  return s;
}

void ensureServices() {
  Services& s = services();
  // Once the fallback is copied in, this test passes, so the error is logged once and not on each
  // access.
  if (s.store && s.clock) return;
  dl::log::error("economy: BrawnManager used before UseServices; keeping its values in memory");
  s = fallbackServices();
}

}  // namespace

BrawnManager& BrawnManager::Instance() {
  auto& slot = instanceSlot();
  if (!slot) {
    ensureServices();
    // The constructor is private, which rules out std::make_unique here.
    slot.reset(new BrawnManager());
  }
  return *slot;
}

void BrawnManager::UseServices(dl::PrefStore& store, dl::DeviceClock& clock) {
  // An existing instance keeps what it cached from the earlier store until ResetInstance.
  services() = {&store, &clock};
}

void BrawnManager::ResetInstance() {
  // References obtained from Instance() before this call dangle afterwards.
  instanceSlot().reset();
}

BrawnManager::BrawnManager()
    : CoinsPPName(PrefKeys::kTarvexCoins),
      BrawnsPPName(PrefKeys::kTestBrawns),
      BrawnsTimePPName(PrefKeys::kTestBrawnsTime),
      MusicPPName(PrefKeys::kGameMusicValue),
      SoundPPName(PrefKeys::kGameSoundValue),
      levelSaveName(PrefKeys::kTestLevels) {}

dl::PrefStore& BrawnManager::store() const {
  ensureServices();
  return *services().store;
}

dl::DeviceClock& BrawnManager::clock() const {
  ensureServices();
  return *services().clock;
}

int BrawnManager::Coins() {
  // A real balance of 0 looks like the marker, so it is read again each time; SetCoins has stored
  // that 0, so the answer is the same.
  if (coins == 0) coins = store().getInt(CoinsPPName, 0);
  return coins;
}

void BrawnManager::SetCoins(int value) {
  coins = value;
  store().setInt(CoinsPPName, value);
  store().save();
}

void BrawnManager::AddCoins(int n) {
  SetCoins(Coins() + n);
}
void BrawnManager::DelCoins(int n) {
  SetCoins(Coins() - n);
}

void BrawnManager::DelCoins(int price, const std::string& key, int value) {
  // Worked out before any write, since Coins() may have to load the balance. With 500 coins and a
  // price of 200, 300 and `key` go out in the same save.
  const int balance = Coins() - price;
  store().setInt(CoinsPPName, balance);
  store().setInt(key, value);
  store().save();
  coins = balance;
}

void BrawnManager::AddCoins(int n, const std::string& key, int value) {
  // A negative price adds: 500 - (-50) is 550.
  DelCoins(-n, key, value);
}

int BrawnManager::Brawns() {
  if (brawns == -1) brawns = store().getInt(BrawnsPPName, 0);
  return brawns;
}

void BrawnManager::SetBrawns(int value) {
  brawns = value;
  store().setInt(BrawnsPPName, value);
  store().save();
}

void BrawnManager::AddBrawns(int n, const std::string& key, int value) {
  const int total = Brawns() + n;
  store().setInt(BrawnsPPName, total);
  store().setInt(key, value);
  store().save();
  brawns = total;
}

void BrawnManager::AddBrawns(int n) {
  SetBrawns(Brawns() + n);
}

void BrawnManager::AddBrawnByTime(int n) {
  // With 8 points and n = 5, the sum 13 is stored as 10.
  const int sum = Brawns() + n;
  SetBrawns(sum > BrawnsMax ? BrawnsMax : sum);
}

std::string BrawnManager::GetBrawnsTime() {
  if (getBrawnsTime.empty()) getBrawnsTime = store().getString(BrawnsTimePPName, "");
  return getBrawnsTime;
}

void BrawnManager::SetBrawnsTime(const std::string& value) {
  getBrawnsTime = value;
  store().setString(BrawnsTimePPName, value);
  store().save();
}

float BrawnManager::MusicValue() {
  musicValue = store().getFloat(MusicPPName, 0.0f);
  return musicValue;
}

void BrawnManager::SetMusicValue(float value) {
  musicValue = value;
  store().setFloat(MusicPPName, value);
  store().save();
}

void BrawnManager::ChangeMusicValue(float delta) {
  SetMusicValue(MusicValue() + delta);
}

float BrawnManager::SoundValue() {
  soundValue = store().getFloat(SoundPPName, 0.0f);
  return soundValue;
}

void BrawnManager::SetSoundValue(float value) {
  soundValue = value;
  store().setFloat(SoundPPName, value);
  store().save();
}

void BrawnManager::ChangeSoundValue(float delta) {
  SetSoundValue(SoundValue() + delta);
}

int BrawnManager::Levels() {
  // A missing key reads as 0, which is then cached because it differs from the marker 1.
  if (levels == 1) levels = store().getInt(levelSaveName, 0);
  return levels;
}

void BrawnManager::SetLevels(int value) {
  levels = value;
  store().setInt(levelSaveName, value);
  store().save();
}

int BrawnManager::NextLevel() {
  // The win panel unlocks the next level through this; a value only returned would be lost.
  SetLevels(Levels() + 1);
  return levels;
}

bool BrawnManager::FirstRunSetup(const std::string& firstKey) {
  if (store().getInt(firstKey, 0) != 0) return false;
  SetBrawns(BrawnsMax);
  SetBrawnsTime(dl::formatDateTime(clock().now()));
  SetLevels(1);
  // The flag goes last: a run that stops before this save finds it still 0 next time and repeats
  // the whole setup.
  store().setInt(firstKey, 1);
  store().save();
  return true;
}

std::string BrawnManager::FormatTimer(std::chrono::seconds span) {
  const auto total = span.count();
  // 3725 seconds are 62 minutes and 5 seconds, shown as "2:5".
  return fmt::format("{}:{}", total / 60 % 60, total % 60);
}

BrawnManager::RefillStatus BrawnManager::RefillTick() {
  // Read once, so the elapsed time and a restarted clock use the same moment.
  const dl::LocalSeconds now = clock().now();
  const std::string start = GetBrawnsTime();
  std::chrono::seconds elapsed{0};
  if (const auto parsed = dl::parseDateTime(start)) {
    // A start in the future means the device clock went back: wait from zero rather than
    // count negative points; the refill resumes once the clock passes the stored start.
    elapsed = std::chrono::seconds(std::max<dl::LocalSeconds>(0, now - *parsed));
  } else {
    // Elapsed stays zero on this path, so unreadable text earns no points.
    const std::string restart = dl::formatDateTime(now);
    dl::log::warn("economy: refill clock \"{}\" is not a date-time; restarting it at {}", start, restart);
    SetBrawnsTime(restart);
  }

  RefillStatus status;
  // Exactly 300 seconds earn nothing yet; 650 earn 2 points and drop the other 50 seconds. The
  // test for a positive period also guards the division.
  if (BrawnsTime > 0 && elapsed.count() > BrawnsTime) {
    status.pointsAdded = static_cast<int>(elapsed.count() / BrawnsTime);
    // pointsAdded counts periods, not the gain: at 9 of 10, two periods report 2 but raise stamina
    // by 1.
    AddBrawnByTime(status.pointsAdded);
    SetBrawnsTime(dl::formatDateTime(now));
    status.staminaChanged = true;
    elapsed = std::chrono::seconds{0};
  }
  nextGetBrawnsTime = elapsed;
  status.timerText = FormatTimer(elapsed);
  // Read after the refill, so the labels show the new stamina.
  status.timerVisible = Brawns() < BrawnsMax;
  status.staminaText = fmt::format("{}/{}", Brawns(), BrawnsMax);
  return status;
}

}  // namespace game
