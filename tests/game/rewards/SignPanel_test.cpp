// The seven-day sign-in calendar on the device clock: which day is today, what each day pays,
// the make-up after a video, the calendar's end, a clock set back, and what reaches the store.
#include "game/rewards/SignPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/rewards/RewardFixture.h"

namespace game {
namespace {

class SignPanelTest : public test::RewardFixture {
 protected:
  // The device clock `days` calendar days after the first test day, at a time of day.
  void day(int days, const char* time = "09:00:00") {
    const dl::LocalSeconds start = *dl::parseDateTime("2026/12/22");
    const std::string date = dl::formatShortDate(start + dl::LocalSeconds{days} * 86400);
    const std::string at = date + " " + time;
    ASSERT_EQ(m.run("clock " + at), at);
  }
  SignPanel* open() {
    ui().DropPanel<SignPanel>();
    SignPanel* p = ui().ShowPanel<SignPanel>();
    m.frames(2);
    return p;
  }
  dl::Button* control(int dayNumber, const char* mark, const char* button) {
    dl::SceneObject* o = w().findByPath(
        "PanelCanvas/SignPanel/Form/Card/Days/Day" + std::to_string(dayNumber) + "/" + mark + "/" + button,
        true);
    return o ? o->getComponent<dl::Button>() : nullptr;
  }
  // Presses a day's control as a player does; a hidden one does nothing.
  void signOn(int dayNumber) { control(dayNumber, "Today", "SignBtn")->click(); }
  void makeUp(int dayNumber) { control(dayNumber, "Pending", "BuSignBtn")->click(); }

  // One letter a day: S signed, T today, P pending, - no mark.
  std::string marks(const SignPanel& p) {
    std::string out;
    for (dl::SceneObject* d : p.checkInButtons) {
      auto shown = [&](int child) { return d->transform().child(child)->object().activeSelf(); };
      const int on =
          shown(SignPanel::kPendingMark) + shown(SignPanel::kTodayMark) + shown(SignPanel::kSignedMark);
      EXPECT_LE(on, 1) << "one mark at a time";
      out += shown(SignPanel::kSignedMark)    ? 'S'
             : shown(SignPanel::kTodayMark)   ? 'T'
             : shown(SignPanel::kPendingMark) ? 'P'
                                              : '-';
    }
    return out;
  }
  // One letter a day: M where the make-up control is offered.
  std::string makeUpsShown() {
    std::string out;
    for (int n = 1; n <= SignPanel::kDays; ++n) {
      dl::Button* b = control(n, "Pending", "BuSignBtn");
      out += b && b->object().activeInHierarchy() ? 'M' : '-';
    }
    return out;
  }
  std::string records() {
    std::string out;
    for (int i = 0; i < SignPanel::kDays; ++i)
      out += std::to_string(prefs().getInt(PrefKeys::checkInRecord(i), 0));
    return out;
  }
  int count() { return prefs().getInt("checkDayCount"); }
  int coins() { return prefs().getInt("TarvexCoins"); }
  // The first regular sign-in on the first test day.
  void firstSignIn() {
    day(0);
    open();
    signOn(1);
    ASSERT_EQ(count(), 1);
    sent();
  }
};

TEST_F(SignPanelTest, FirstSignInPaysTwoHundredStartsTheCalendarAndASecondPressIsRefused) {
  menu();
  SignPanel* p = open();
  ASSERT_EQ(p->checkInButtons.size(), 7u);
  EXPECT_EQ(p->diffDay, 0);
  EXPECT_EQ(marks(*p), "TPPPPPP");
  EXPECT_TRUE(has(sent(), "ADShowNative 101")) << "shown: AdCom";

  signOn(1);
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(bm().Coins(), 200);
  EXPECT_EQ(main()->coins->text, "200");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(prefs().getString("checkDay"), "2026/12/22");
  EXPECT_TRUE(dl::parseDateTime(prefs().getString("checkDay")).has_value()) << "read back by the panel";
  EXPECT_EQ(records(), "2111111");
  EXPECT_TRUE(dl::log::contains("今日签到成功，未签到天数为0"));
  EXPECT_TRUE(has(sent(), "ADShowAlert Congratulations on signing get 200 coin rewards!"));
  EXPECT_EQ(marks(*p), "SPPPPPP");

  // Again the same day, later: the argument selects nothing, today is signed.
  day(0, "23:59:59");
  p->Sign(3);
  EXPECT_EQ(p->signId, 2);
  EXPECT_TRUE(has(sent(), "ADShowAlert Signed in!"));
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(count(), 1);
  // A fresh panel the same day reads the same.
  EXPECT_EQ(marks(*open()), "SPPPPPP");

  p = open();
  p->closeBtn->click();
  EXPECT_TRUE(has(sent(), "ADShowNative 106")) << "hidden: AdHome";
  m.seconds(0.7);
  EXPECT_EQ(ui().panelDic.count("SignPanel"), 0u);
}

TEST_F(SignPanelTest, TheNextCalendarDayIsTodayEvenLessThanADayLater) {
  menu();
  firstSignIn();
  day(1, "00:00:05");
  SignPanel* p = open();
  EXPECT_EQ(p->diffDay, 1);
  EXPECT_EQ(marks(*p), "STPPPPP");
  signOn(2);
  EXPECT_EQ(coins(), 600);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(prefs().getString("checkDay"), "2026/12/22") << "the first day's date stays";
  EXPECT_EQ(records(), "2211111");
  EXPECT_TRUE(has(sent(), "ADShowAlert Congratulations on signing get 400 coin rewards!"));
  // A second press on a later day changes nothing visible: a log line only.
  dl::log::clearTail();
  p->Sign(2);
  EXPECT_TRUE(dl::log::contains("今日已签到"));
  EXPECT_FALSE(has(sent(), "ADShowAlert Signed in!"));
  EXPECT_EQ(coins(), 600);
  EXPECT_EQ(count(), 2);
}

TEST_F(SignPanelTest, ASkippedDayIsMadeUpAfterAVideoAndPaysWithoutCounting) {
  menu();
  firstSignIn();
  day(2);
  SignPanel* p = open();
  EXPECT_EQ(marks(*p), "SPTPPPP");

  makeUp(2);
  EXPECT_EQ(p->signId, 1);
  EXPECT_TRUE(dl::log::contains("补签1"));
  EXPECT_TRUE(has(sent(), "TestADShowVideo sign"));
  failed();
  EXPECT_TRUE(
      has(sent(), "ADShowAlert Only by watching the complete video can the endorsement be successful!"));
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(records(), "2111111");
  EXPECT_EQ(marks(*p), "SPTPPPP");

  makeUp(2);
  watched("sign");
  EXPECT_EQ(coins(), 600);
  EXPECT_EQ(count(), 1) << "a make-up is not a regular sign-in";
  EXPECT_EQ(records(), "2211111");
  EXPECT_EQ(marks(*p), "SSTPPPP");
  EXPECT_TRUE(has(sent(), "ADShowAlert Congratulations on signing get 400 coin rewards!"));

  // Today is still open for its regular sign-in.
  signOn(3);
  EXPECT_EQ(coins(), 1200);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(marks(*p), "SSSPPPP");
}

TEST_F(SignPanelTest, EachDayPaysItsTableEntry) {
  const int coinsByDay[] = {200, 400, 600, 700, 900, 1000, 5000};
  for (int d = 1; d <= 6; ++d) {
    SCOPED_TRACE(d);
    for (int i = 0; i < SignPanel::kDays; ++i) prefs().deleteKey(PrefKeys::checkInRecord(i));
    prefs().deleteKey("checkDayCount");
    prefs().deleteKey("checkDay");
    menu();
    firstSignIn();
    day(d);
    SignPanel* p = open();
    std::string expected = "SPPPPPP";
    expected[d] = 'T';
    EXPECT_EQ(marks(*p), expected);
    signOn(d + 1);
    EXPECT_EQ(coins(), 200 + coinsByDay[d]);
    EXPECT_EQ(count(), 2);
  }
}

TEST_F(SignPanelTest, GetRewardPaysByIndexAndTwoHundredOutsideTheWeek) {
  struct Case {
    int index;
    int coins;
  };
  const Case cases[] = {{0, 200},  {1, 400},  {2, 600}, {3, 700},  {4, 900},
                        {5, 1000}, {6, 5000}, {7, 200}, {-1, 200}, {100, 200}};
  menu();
  SignPanel* p = open();
  int total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    p->GetReward(c.index);
    total += c.coins;
    EXPECT_EQ(coins(), total);
    EXPECT_EQ(main()->coins->text, std::to_string(total));
    EXPECT_TRUE(has(
        sent(), "ADShowAlert Congratulations on signing get " + std::to_string(c.coins) + " coin rewards!"));
  }
  LanguageManager::mLanguage = Language::Chinese;
  p->GetReward(6);
  EXPECT_TRUE(has(sent(), "ADShowAlert 恭喜签到获得 5000 金币奖励!"));
}

TEST_F(SignPanelTest, SevenDaysOnNoDayIsTodayRegularSignInDoesNothingAndMakeUpsPay) {
  for (const int later : {7, 8, 40}) {
    SCOPED_TRACE(later);
    for (int i = 0; i < SignPanel::kDays; ++i) prefs().deleteKey(PrefKeys::checkInRecord(i));
    prefs().deleteKey("checkDayCount");
    prefs().deleteKey("checkDay");
    menu();
    firstSignIn();
    day(later);
    SignPanel* p = open();
    EXPECT_EQ(p->diffDay, 7);
    EXPECT_EQ(marks(*p), "SPPPPPP");
    p->Sign(1);
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(records(), "2111111");
    EXPECT_FALSE(has(sent(), "ADShowAlert Signed in!"));

    makeUp(4);
    watched("sign");
    EXPECT_EQ(coins(), 900) << "day index 3 pays 700";
    EXPECT_EQ(records(), "2112111");
    EXPECT_EQ(marks(*p), "SPPSPPP");
  }
}

TEST_F(SignPanelTest, AClockSetBeforeTheFirstDayMakesNoDayTodayAndRefusesTheSignIn) {
  menu();
  firstSignIn();
  day(-2);
  SignPanel* p = open();
  EXPECT_EQ(p->diffDay, -2);
  EXPECT_EQ(marks(*p), "SPPPPPP") << "every unsigned day pending";
  p->Sign(1);
  EXPECT_TRUE(has(sent(), "ADShowAlert Signed in!"));
  LanguageManager::mLanguage = Language::Chinese;
  p->Sign(1);
  EXPECT_TRUE(has(sent(), "ADShowAlert 今日已签到!"));
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(records(), "2111111");
}

// Today is worked out when the panel opens and after a sign-in: left open over midnight it keeps
// the earlier day until then.
TEST_F(SignPanelTest, APanelLeftOpenOverMidnightKeepsItsDay) {
  menu();
  day(0, "23:59:00");
  SignPanel* p = open();
  signOn(1);
  sent();
  day(1, "00:01:00");
  p->Sign(2);
  EXPECT_TRUE(has(sent(), "ADShowAlert Signed in!"));
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(marks(*p), "SPPPPPP");
  p = open();
  EXPECT_EQ(marks(*p), "STPPPPP");
  signOn(2);
  EXPECT_EQ(coins(), 600);
}

// A difference the calendar has no day for never indexes the records: a calendar made longer
// than its seven days in the template, a first day read back as nothing, a day number outside 1-7.
TEST_F(SignPanelTest, DayIndexesOutsideTheWeekTouchNoRecord) {
  menu();
  firstSignIn();
  day(9);
  SignPanel* p = open();
  p->rewardDay = 10;
  p->Refresh();
  ASSERT_EQ(p->diffDay, 9);
  const auto before = p->checkInRecords;
  p->Sign(1);
  EXPECT_EQ(p->checkInRecords, before);
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(records(), "2111111");

  for (const int id : {0, 8, -5}) {
    SCOPED_TRACE(id);
    p->BuSign(id);
    EXPECT_FALSE(has(sent(), "TestADShowVideo sign")) << "no video for a day that does not exist";
    EXPECT_EQ(p->checkInRecords, before);
  }

  prefs().setString("checkDay", "not a date");
  prefs().save();
  p = open();
  EXPECT_EQ(p->diffDay, 7) << "an unreadable first day: no day is today";
  p->Sign(1);
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(records(), "2111111");
}

// Only a missed day is made up: a signed one was paid, and today and the days to come are not
// missed (a video on the first day would otherwise pay the whole week at once).
TEST_F(SignPanelTest, OnlyAMissedDayOffersAMakeUp) {
  menu();
  SignPanel* p = open();
  EXPECT_EQ(makeUpsShown(), "-------") << "before the first sign-in nothing is missed";
  p->BuSign(7);
  EXPECT_FALSE(has(sent(), "TestADShowVideo sign"));

  signOn(1);
  sent();
  day(3);
  p = open();
  EXPECT_EQ(marks(*p), "SPPTPPP");
  EXPECT_EQ(makeUpsShown(), "-MM----");
  for (const int id : {1, 4, 5, 7}) {
    SCOPED_TRACE(id);
    p->BuSign(id);
    EXPECT_FALSE(has(sent(), "TestADShowVideo sign"));
  }
  watched("sign");
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(records(), "2111111");

  // A make-up asked for, then the day signed another way before the answer: paid once.
  makeUp(2);
  p->checkInRecords[1] = SignPanel::kSigned;
  watched("sign");
  EXPECT_EQ(coins(), 200);

  day(9);
  p = open();
  EXPECT_EQ(makeUpsShown(), "-MMMMMM") << "the calendar over: every unsigned day was missed";
}

TEST_F(SignPanelTest, AMakeUpWatchedAfterThePanelClosedIsStoredAndPaid) {
  menu();
  firstSignIn();
  day(3);
  SignPanel* p = open();
  makeUp(3);
  p->closeBtn->click();
  m.seconds(0.7);
  ASSERT_EQ(ui().panelDic.count("SignPanel"), 0u);
  watched("sign");
  EXPECT_EQ(coins(), 800);
  EXPECT_EQ(records(), "2121111");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(marks(*open()), "SPSTPPP");
}

// The balance a reward leaves is the stored one: read from the store before adding (never a
// stale cache), and saved with the day it pays for, so the file never holds one without the other.
TEST_F(SignPanelTest, ARewardReachesTheFileWithItsDayInOneSave) {
  menu();
  prefs().setInt("TarvexCoins", 500);
  prefs().save();
  BrawnManager::ResetInstance();
  open();
  signOn(1);
  EXPECT_EQ(bm().Coins(), 700);
  EXPECT_EQ(coins(), 700);
  ASSERT_FALSE(prefs().path().empty());
  {
    dl::PrefStore file(prefs().path());
    EXPECT_EQ(file.getInt("TarvexCoins"), 700);
    EXPECT_EQ(file.getInt(PrefKeys::checkInRecord(0)), 2);
    EXPECT_EQ(file.getInt("checkDayCount"), 1);
    EXPECT_EQ(file.getString("checkDay"), "2026/12/22");
  }
  EXPECT_EQ(prefs().waitingWrites(), 0u);
  day(2);
  open();
  makeUp(2);
  watched("sign");
  dl::PrefStore file(prefs().path());
  EXPECT_EQ(file.getInt("TarvexCoins"), 1100);
  EXPECT_EQ(file.getInt(PrefKeys::checkInRecord(1)), 2);
}

TEST_F(SignPanelTest, DayControlsCarryTheirDayNumbers) {
  menu();
  firstSignIn();
  day(9);
  SignPanel* p = open();
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    for (const char* mark : {"Today", "Pending"}) {
      dl::SceneObject* o =
          w().findByPath("PanelCanvas/SignPanel/Form/Card/Days/Day" + std::to_string(n) + "/" + mark, true);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o,
                &p->checkInButtons[n - 1]->transform().child(std::string(mark) == "Today" ? 4 : 3)->object());
    }
    // The make-up control of each missed day sends its number.
    if (n >= 2) {
      makeUp(n);
      EXPECT_EQ(p->signId, n - 1);
      EXPECT_TRUE(has(sent(), "TestADShowVideo sign"));
    }
  }
}

}  // namespace
}  // namespace game
