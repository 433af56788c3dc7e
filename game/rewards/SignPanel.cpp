/*
 * Runs a seven-day sign-in calendar over records kept in the preference store. Refresh derives
 * diffDay, today's index, from the stored first date and the clock, loads the records and redraws
 * the marks; Sign, BuSign and CanMakeUp rely on that index, so Refresh has to run before them.
 * Sign pays today directly, while BuSign pays a missed day once its video is watched. Both stage
 * the records before they reach Pay, whose coin write saves everything together, and finish with
 * Refresh while the panel lives.
 */
#include "game/rewards/SignPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIdeSystem.h"
#include "game/rewards/DayButton.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(SignPanel, BasePanel) {
  t.field("closeBtn", &SignPanel::closeBtn);
  t.field("checkInButtons", &SignPanel::checkInButtons);
  t.field("rewardDay", &SignPanel::rewardDay);
  t.field("dayCoins", &SignPanel::dayCoins);
  t.message("Sign", &SignPanel::Sign);
  t.message("BuSign", &SignPanel::BuSign);
  t.message("GetReward", &SignPanel::GetReward);
  t.message("Refresh", &SignPanel::Refresh);
}

namespace {

constexpr const char* kVideoTag = "sign";

const std::string kCountKey(PrefKeys::kCheckDayCount);
const std::string kDayKey(PrefKeys::kCheckDay);

bool isDay(int i) {
  return i >= 0 && i < SignPanel::kDays;
}

void setChild(dl::SceneObject& day, int child, bool on) {
  // A day object with too few children simply lacks that mark and is skipped.
  if (day.transform().childCount() > child) day.transform().child(child)->object().setActive(on);
}

std::array<int, SignPanel::kDays> storedRecords(const dl::PrefStore& prefs) {
  std::array<int, SignPanel::kDays> records{};
  for (int i = 0; i < SignPanel::kDays; ++i) records[i] = prefs.getInt(PrefKeys::checkInRecord(i), 0);
  return records;
}

}  // namespace

dl::PrefStore* SignPanel::prefs() const {
  return world().service<dl::PrefStore>();
}

void SignPanel::Init() {
  HideOnClickWithSound<SignPanel>(closeBtn);
  Refresh();
}

void SignPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

bool SignPanel::TodayIsADay() const {
  // Two limits apply: kDays bounds the record array, and rewardDay, a registered field, marks the
  // end of the calendar.
  return isDay(diffDay) && diffDay < rewardDay;
}

void SignPanel::Refresh() {
  dl::PrefStore* store = prefs();
  const auto* clock = world().service<dl::DeviceClock>();
  if (!store || !clock) return;
  const int count = store->getInt(kCountKey, 0);
  const std::string first = store->getString(kDayKey, "");
  // Before the first sign-in there is no date to count from, and diffDay keeps its initial 0, so
  // the first day is today.
  if (count > 0) {
    if (const auto start = dl::parseDateTime(first)) {
      // The cap keeps a finished calendar at rewardDay: a difference of 30 days becomes 7, which
      // TodayIsADay rejects.
      diffDay = std::min(rewardDay, AdShow::AdDayDiff(*start, clock->now()));
    } else {
      // Only this panel writes the date, in a form it reads back; anything else cannot say
      // which day is today, so no day is.
      dl::log::error("sign: unreadable first sign-in date '{}'; the calendar is treated as over", first);
      // Regular sign-ins stop with this value, but unsigned days can still be made up, as they all
      // lie before it.
      diffDay = rewardDay;
    }
  }
  dl::log::info("{}", diffDay);
  for (int i = 0; i < kDays; ++i) {
    checkInRecords[i] = store->getInt(PrefKeys::checkInRecord(i), 0);
    // Days to come are pending from the start. The first Sign stores days 1 to 6 that way, so a
    // day that later passes unsigned already reads as pending.
    if (i > diffDay && checkInRecords[i] != kSigned) checkInRecords[i] = kPending;
  }
  ShowMarks();
}

void SignPanel::ShowMarks() {
  // The scene may list fewer or more day objects than there are records; the smaller number keeps
  // both indexes in range.
  const std::size_t n = std::min<std::size_t>(checkInButtons.size(), kDays);
  for (std::size_t k = 0; k < n; ++k) {
    dl::SceneObject* day = checkInButtons[k];
    if (!day) continue;
    const int i = static_cast<int>(k);
    const int record = checkInRecords[k];
    const bool today = i == diffDay;
    // Signed is tested before today, so a day signed today shows the signed mark and not the today
    // mark.
    if (record == kSigned) {
      setChild(*day, kPendingMark, false);
      setChild(*day, kTodayMark, false);
      setChild(*day, kSignedMark, true);
    } else if (today) {
      setChild(*day, kPendingMark, false);
      setChild(*day, kTodayMark, true);
      setChild(*day, kSignedMark, false);
    } else if (record == kPending) {
      setChild(*day, kPendingMark, true);
      setChild(*day, kTodayMark, false);
      setChild(*day, kSignedMark, false);
    }
    // An open day that is not today keeps the marks it has.

    // The pending mark offers its make-up only on a missed day, not on one still to come.
    std::vector<DayButton*> controls;
    if (day->transform().childCount() > kPendingMark)
      day->transform().child(kPendingMark)->object().getComponentsInChildren(controls, true);
    // Only controls that send "BuSign" are switched; other day buttons under the mark keep their
    // state.
    for (DayButton* c : controls)
      if (c->message == "BuSign") c->object().setActive(CanMakeUp(i));
  }
}

bool SignPanel::CanMakeUp(int day) const {
  if (!isDay(day) || checkInRecords[day] == kSigned) return false;
  const dl::PrefStore* store = prefs();
  if (!store || store->getInt(kCountKey, 0) < 1) return false;  // the calendar has not started
  // With diffDay at 3, days 0 to 2 qualify; today itself is left to Sign.
  return day < diffDay;
}

void SignPanel::WriteRecords(dl::PrefStore& store, const std::array<int, kDays>& records) {
  for (int i = 0; i < kDays; ++i) store.setInt(PrefKeys::checkInRecord(i), records[i]);
}

void SignPanel::Sign(int id) {
  signId = id - 1;
  dl::PrefStore* store = prefs();
  const auto* clock = world().service<dl::DeviceClock>();
  if (!store || !clock) return;
  const int count = store->getInt(kCountKey, 0);
  // Catches a repeat on the first day, and any diffDay below 0. A repeat on a later day passes
  // this test and is stopped by its signed record further down.
  if (count >= 1 && diffDay <= 0) {
    AdShow::AdAlert("今日已签到!", "Signed in!");
    return;
  }
  // Over (diffDay at rewardDay), or an index no day has: nothing to sign.
  if (!TodayIsADay()) return;
  bool paid = false;
  if (checkInRecords[diffDay] <= kPending) {
    checkInRecords[diffDay] = kSigned;
    const auto open = std::count(checkInRecords.begin(), checkInRecords.end(), kOpen);
    dl::log::info("今日签到成功，未签到天数为{}", open);
    store->setInt(kCountKey, count + 1);
    // The date is written on day 0 only, because Refresh counts every later day from it; writing
    // it again would move the start of the calendar.
    if (diffDay == 0) store->setString(kDayKey, dl::formatShortDate(clock->now()));
    // The day, the count and the date go to the store before the coins, so the reward's one
    // save commits them together: never coins for a day that still reads unsigned.
    WriteRecords(*store, checkInRecords);
    GetReward(diffDay);
    paid = true;
  } else {
    dl::log::info("今日已签到");
  }
  if (!paid) {
    // Nothing was paid on this path, so no reward save follows and the records need their own.
    WriteRecords(*store, checkInRecords);
    store->save();
  }
  // Reads the stored state back, so the marks follow the record just written.
  Refresh();
}

void SignPanel::BuSign(int id) {
  signId = id - 1;
  dl::log::info("补签{}", signId);
  if (!isDay(signId)) {
    dl::log::error("sign: no calendar day {} to make up", id);
    return;
  }
  if (!CanMakeUp(signId)) {
    // A signed day has been paid, and a video would pay it again; a day to come is not missed.
    dl::log::info("sign: day {} cannot be made up", id);
    return;
  }
  dl::Ref<SignPanel> self(this);
  // The day, the coin table and the world are captured apart from the panel, so the answer can
  // still be paid through MadeUp after the panel is destroyed.
  RequestVideo(kVideoTag, BoolHandler([self, day = signId, coins = dayCoins, w = &world()](bool watched) {
                 if (!watched) {
                   AdShow::AdAlert("观看完整视频才能补签成功!",
                                   "Only by watching the complete video can the endorsement be successful!");
                   return;
                 }
                 SignPanel* p = self.get();
                 if (!p) {
                   MadeUp(*w, day, coins);
                   return;
                 }
                 dl::PrefStore* store = p->prefs();
                 // Checked again because the day may have been signed since the request: of two
                 // videos asked for the same day, only the first answer pays.
                 if (!store || p->checkInRecords[day] == kSigned) return;
                 p->checkInRecords[day] = kSigned;
                 WriteRecords(*store, p->checkInRecords);
                 p->GetReward(day);
                 p->Refresh();
               }));
}

void SignPanel::MadeUp(dl::World& world, int day, const std::vector<int>& coins) {
  dl::PrefStore* store = world.service<dl::PrefStore>();
  if (!store) return;
  // WriteRecords writes all seven days, so the stored ones are loaded first and only this day is
  // changed. The index was range-checked by BuSign.
  std::array<int, kDays> records = storedRecords(*store);
  if (records[day] == kSigned) return;
  records[day] = kSigned;
  WriteRecords(*store, records);
  const int c = CoinsFor(coins, day);
  Pay(c);
}

int SignPanel::CoinsFor(const std::vector<int>& table, int day) {
  if (table.empty()) return 0;
  // With the default table, index 6 pays 5000, while indexes 0 and 7 both fall through to the
  // first entry, 200.
  if (day >= 1 && day < static_cast<int>(table.size())) return table[day];
  return table.front();
}

void SignPanel::GetReward(int today) {
  Pay(CoinsFor(dayCoins, today));
}

void SignPanel::Pay(int c) {
  // One write of the balance and one save, which also commits whatever the caller staged.
  BrawnManager::Instance().AddCoins(c);
  // The coins are credited before the UI is touched, so the payment does not depend on an open
  // main panel.
  if (UIManager* ui = UIManager::Instance())
    if (MainPanel* main = ui->GetPanel<MainPanel>()) main->ChangeCoins();
  const std::string n = std::to_string(c);
  AdShow::AdAlert("恭喜签到获得 " + n + " 金币奖励!",
                  "Congratulations on signing get " + n + " coin rewards!");
}

}  // namespace game
