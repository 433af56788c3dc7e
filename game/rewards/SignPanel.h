#pragma once
// The seven-day sign-in calendar. It starts on the day of the first regular sign-in, lasts seven
// calendar days of the device clock and never starts again. A regular sign-in signs today; a
// missed day can be made up after a video. Each day pays coins by its index.
#include <array>
#include <functional>
#include <vector>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class PrefStore;
}  // namespace dl

namespace game {

class SignPanel : public BasePanel {
  DL_COMPONENT(SignPanel)
 public:
  static constexpr int kDays = 7;
  // Day states, in memory and under "CheckInRecord" + day index.
  static constexpr int kOpen = 0;
  static constexpr int kPending = 1;  // a day after today, or a past day without a sign-in
  static constexpr int kSigned = 2;
  // Children of a day object.
  static constexpr int kPendingMark = 3;
  static constexpr int kTodayMark = 4;
  static constexpr int kSignedMark = 5;

  dl::Button* closeBtn = nullptr;
  std::vector<dl::SceneObject*> checkInButtons;  // the seven days in order
  std::array<int, kDays> checkInRecords{};
  int diffDay = 0;  // calendar index of today; rewardDay once the calendar is over
  int signId = 0;   // 0-based day of the last sign-in or make-up request
  int rewardDay = 7;
  // Coins by day index; an index outside 1 to 6 pays the first entry.
  std::vector<int> dayCoins = {200, 400, 600, 700, 900, 1000, 5000};

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Works out today's index from the stored first sign-in, reads the records and sets the marks.
  void Refresh();
  // A regular sign-in (id is the day number 1 to 7; it always signs today).
  void Sign(int id);
  // A make-up sign-in of day number id after a "sign" video.
  void BuSign(int id);
  // Pays and announces the coins of day index `today`.
  void GetReward(int today);

  // Whether day index `day` may be made up: a day of the calendar before today (all of them once
  // it is over) that is not signed. A day still to come is not missed, and a signed one is paid.
  bool CanMakeUp(int day) const;

  // Coins of a day index in a table; outside 1 .. size - 1 the first entry.
  static int CoinsFor(const std::vector<int>& table, int day);

 private:
  dl::PrefStore* prefs() const;
  // Index of today when it names a day of the calendar.
  bool TodayIsADay() const;
  void ShowMarks();
  // Stages the seven records; the reward's save (or the caller's) commits them.
  static void WriteRecords(dl::PrefStore& prefs, const std::array<int, kDays>& records);
  // A watched make-up video. The panel may be gone by then: the stored records are used.
  static void MadeUp(dl::World& world, int day, const std::vector<int>& coins);
  static void Pay(int coins);
};

}  // namespace game
