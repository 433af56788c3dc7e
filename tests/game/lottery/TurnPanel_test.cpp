// The prize wheel on the real menu: coin spins at and below the price, the lock that holds
// from the spin's start until its prize is collected, the five spins a video buys, the spin's
// timing and ease, where the wheel comes to rest, and the slot that is never drawn.
#include "game/lottery/TurnPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/rewards/PrizeLadder.h"
#include "game/ui/MainPanel.h"
#include "tests/game/lottery/LotteryFixture.h"

namespace game {
namespace {

// Spins the prize wheel by coins and by video and checks the lock, the timing, the resting angle
// and the payout. A press draws dwId, the sequence turns the wheel for kSpin seconds, a medal line
// is logged and the ladder prize is paid. The buttons stay locked until collect() takes the prize,
// and a further video spin waits for that too. Tests read dwId after the press and work out from
// it the angle, the log line and the prize to expect.
constexpr double kSpin = 4.0;

class TurnPanelTest : public test::LotteryTest {
 protected:
  TurnPanel* open() {
    TurnPanel* p = ui().ShowPanel<TurnPanel>();
    m.frames(2);
    return p;
  }
  // Needs all three buttons off, as unlocked() needs all three on. A mixed state satisfies
  // neither, so a half-done lock fails both ways.
  static bool locked(const TurnPanel& p) {
    return !p.adDrawBtn->interactable && !p.coinDrawBtn->interactable && !p.closeBtn->interactable;
  }
  static bool unlocked(const TurnPanel& p) {
    return p.adDrawBtn->interactable && p.coinDrawBtn->interactable && p.closeBtn->interactable;
  }
  static float wheelAngle(const TurnPanel& p) { return p.turnTable->transform().localEulerAngles().z; }
  // Angle difference folded into (-180, 180].
  static float angleOff(float a, float b) {
    // fmod keeps the sign of its first argument and stays within one turn, so a single correction
    // is enough. For 350 and 10 the difference is 340, which folds to -20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
  }
  // The line a spin logs when it ends. Counting it tells how many spins came to rest on that dwId.
  std::string medal(int dwId) { return "奖牌ID:" + std::to_string(dwId); }
};

TEST_F(TurnPanelTest, PriceLabelAndPlacementsOnShowAndHide) {
  TurnPanel* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->price->text, "X500");
  EXPECT_TRUE(wasSent(sent(), "ADShowNative 108")) << "in-game placement on show";
  p->closeBtn->click();
  m.frames(1);
  EXPECT_TRUE(wasSent(sent(), "ADShowNative 106")) << "home placement on hide";
  m.seconds(0.6);
  EXPECT_EQ(ui().panelDic.count("TurnPanel"), 0u);
}

TEST_F(TurnPanelTest, CoinSpinWithExactlyThePriceLocksUntilCollectedAndRestsOnTheDrawnSlot) {
  // Exactly the price is the lowest balance that may spin, and it leaves 0 coins, so any coins
  // seen later came from the prize.
  bm().SetCoins(500);
  TurnPanel* p = open();
  ASSERT_NE(p, nullptr);
  MainPanel* main = ui().GetPanel<MainPanel>();
  ASSERT_TRUE(unlocked(*p));
  p->coinDrawBtn->click();
  m.frames(1);
  EXPECT_EQ(bm().Coins(), 0);
  EXPECT_EQ(main->coins->text, "0") << "the hub shows the spend at once";
  EXPECT_FALSE(p->Drawflag);
  EXPECT_TRUE(locked(*p));
  const int drawn = p->dwId;
  ASSERT_GE(drawn, 1);
  ASSERT_LE(drawn, 7);

  m.seconds(kSpin + 0.1);
  EXPECT_EQ(logCount(medal(drawn)), 1);
  // Slots lie 45 degrees apart, with dwId 1 at 0. A drawn 3 must therefore rest at 90 degrees,
  // give or take whole turns.
  EXPECT_NEAR(angleOff(wheelAngle(*p), 45.0f * static_cast<float>(drawn - 1)), 0.0f, 0.05f);
  // Turned() keeps the full signed turn, unlike the wheel's angle. Even the shortest spin, dwId 7
  // with four rounds, covers 1440 + 90 = 1530 degrees.
  EXPECT_LT(p->Turned(), -4.0f * 360.0f) << "more than four turns, the negative way";
  ASSERT_NE(tips(), nullptr);
  EXPECT_TRUE(locked(*p)) << "still locked while the prize waits";

  // The ladder step drawn - 1 is paid before the player collects it.
  const Prize prize = LadderPrize(drawn - 1);
  EXPECT_EQ(bm().Coins(), prize.type == 1 ? prize.count : 0);
  // The fixture starts each test with 4 stamina, hence the 4 in both branches.
  EXPECT_EQ(bm().Brawns(), prize.type == 2 ? 4 + prize.count : 4);
  EXPECT_EQ(tips()->countText->text, std::to_string(prize.count));

  collect();
  EXPECT_TRUE(p->Drawflag);
  EXPECT_TRUE(unlocked(*p));
  // The hub's labels must match the balances once the prize is collected, including the coins or
  // stamina it paid.
  EXPECT_EQ(main->coins->text, std::to_string(bm().Coins()));
  EXPECT_EQ(main->brawns->text, std::to_string(bm().Brawns()) + "/10");
}

TEST_F(TurnPanelTest, OneCoinShortOpensTheCoinsOfferAndSpinsNothing) {
  bm().SetCoins(499);
  TurnPanel* p = open();
  const float before = wheelAngle(*p);
  p->coinDrawBtn->click();
  m.frames(2);
  EXPECT_TRUE(live("GetCoinsPanel"));
  EXPECT_EQ(bm().Coins(), 499);
  EXPECT_TRUE(unlocked(*p));
  EXPECT_FALSE(p->sequence.isActive());
  m.seconds(kSpin + 0.5);
  // Exact equality is meant here: a refused spin must not move the wheel at all.
  EXPECT_EQ(wheelAngle(*p), before);
  EXPECT_EQ(tips(), nullptr);
}

TEST_F(TurnPanelTest, SecondCoinSpinLocksAgainForItsWholeRun) {
  // Enough for two spins whatever the first prize is, since a stamina prize returns no coins.
  bm().SetCoins(1000);
  TurnPanel* p = open();
  p->coinDrawBtn->click();
  m.seconds(kSpin + 0.1);
  collect();
  ASSERT_TRUE(unlocked(*p));
  const int coinsBefore = bm().Coins();
  // The second spin starts from where the first one stopped, and its length depends on this angle.
  const float z0 = wheelAngle(*p);
  p->coinDrawBtn->click();
  m.frames(1);
  EXPECT_EQ(bm().Coins(), coinsBefore - 500);
  const int second = p->dwId;
  // Each pass checks first and then steps, so the lock is seen at about 0, 0.1 and 2 s. The steps
  // add up to 3.9 s, and the 0.2 s after the loop carries the spin past its end.
  for (const double at : {0.1, 1.9, 1.9}) {
    EXPECT_TRUE(locked(*p)) << "during the spin";
    m.seconds(at);
  }
  m.seconds(0.2);
  ASSERT_NE(tips(), nullptr);
  EXPECT_TRUE(locked(*p)) << "until the prize is collected";
  // From a wheel already turned, the start angle is part of the turn: it still rests on the slot.
  EXPECT_NEAR(angleOff(wheelAngle(*p), 45.0f * static_cast<float>(second - 1)), 0.0f, 0.05f);
  const float a = -p->Turned();
  // The start angle is added so that the wheel ends on the slot. From z0 = 45 with dwId 3 the rest
  // is 360 - 90 + 45 = 315, and 45 - 315 = -270, the same place as 90.
  const float rest = 360.0f - 45.0f * static_cast<float>(second - 1) + z0;
  // The number of whole rounds is not fixed, so either four or five is accepted.
  EXPECT_TRUE(std::fabs(a - (4 * 360 + rest)) < 0.05f || std::fabs(a - (5 * 360 + rest)) < 0.05f) << a;
  collect();
  EXPECT_TRUE(unlocked(*p));
}

TEST_F(TurnPanelTest, SpinTakesFourSecondsOnAnInOutCubicCurve) {
  bm().SetCoins(500);
  TurnPanel* p = open();
  p->coinDrawBtn->click();
  m.frames(1);
  const int drawn = p->dwId;
  EXPECT_FLOAT_EQ(p->sequence.duration(), 4.0f);
  m.seconds(0.5);
  const float early = p->Turned();
  EXPECT_LT(early, 0.0f) << "turning the negative way";
  m.seconds(1.5);
  const float half = p->Turned();
  m.seconds(1.9);
  // The steps so far add up to 3.9 s, so the spin must still run and its medal line must not be
  // there yet.
  EXPECT_TRUE(p->sequence.isActive()) << "not over before 4 s";
  EXPECT_EQ(logCount(medal(drawn)), 0);
  m.seconds(0.2);
  EXPECT_FALSE(p->sequence.isActive());
  EXPECT_EQ(logCount(medal(drawn)), 1);
  const float total = p->Turned();
  // In-out cubic: a slow start (4 t^3 at t = 1/8 is under 1 %), half way at half time.
  EXPECT_LT(early / total, 0.02f);
  EXPECT_NEAR(half / total, 0.5f, 0.02f);
  // rounds x 360 + 360 - 45 (dwId - 1) + z0, from rest at 0.
  const float a = -total;
  // For dwId 3 from rest at 0, four rounds give 1440 + 360 - 90 = 1710 degrees and five give 2070.
  const bool four = std::fabs(a - (4 * 360 + 360 - 45.0f * (drawn - 1))) < 0.01f;
  const bool five = std::fabs(a - (5 * 360 + 360 - 45.0f * (drawn - 1))) < 0.01f;
  EXPECT_TRUE(four || five) << a;
}

TEST_F(TurnPanelTest, FiveVideoSpinsEachWaitForTheirPrize) {
  TurnPanel* p = open();
  p->adDrawBtn->click();
  m.frames(1);
  EXPECT_TRUE(wasSent(sent(), "TestADShowVideo Draws"));
  EXPECT_TRUE(unlocked(*p)) << "nothing spins before the video is watched";
  watch("Draws");
  // Running totals for the whole series: each prize is added as it comes, so a spin that pays
  // twice or not at all shows in its own round.
  int coins = bm().Coins();
  int stamina = bm().Brawns();
  for (int spin = 1; spin <= 5; ++spin) {
    SCOPED_TRACE(spin);
    // Gives the next spin a frame to start, after the watched video in the first round and after
    // collect() in the later ones.
    m.frames(1);
    EXPECT_TRUE(locked(*p));
    EXPECT_TRUE(p->sequence.isActive());
    const int drawn = p->dwId;
    // Five spins can land on the same dwId more than once, so the log is compared with its count
    // before this spin ended.
    const int medalsBefore = logCount(medal(drawn));
    m.seconds(kSpin + 0.1);
    EXPECT_EQ(logCount(medal(drawn)), medalsBefore + 1);
    const Prize prize = LadderPrize(drawn - 1);
    (prize.type == 1 ? coins : stamina) += prize.count;
    EXPECT_EQ(bm().Coins(), coins);
    EXPECT_EQ(bm().Brawns(), stamina);
    // Nothing more happens until the player collects.
    m.seconds(2.0);
    EXPECT_FALSE(p->sequence.isActive());
    EXPECT_TRUE(locked(*p));
    // Checked before collect(), so even in the fifth round the series may not count as finished
    // while its last prize waits.
    EXPECT_EQ(logCount("结束抽奖"), 0);
    collect();
  }
  m.frames(2);
  EXPECT_EQ(logCount("结束抽奖"), 1);
  EXPECT_TRUE(unlocked(*p));
  m.seconds(kSpin + 0.5);
  EXPECT_EQ(tips(), nullptr) << "five spins, no sixth";
}

TEST_F(TurnPanelTest, VideoAnsweredDuringACoinSpinLetsThatSpinFinishAndPayFirst) {
  bm().SetCoins(500);
  TurnPanel* p = open();
  p->adDrawBtn->click();
  m.frames(1);
  p->coinDrawBtn->click();  // the host has not answered yet, so the wheel is free
  m.frames(1);
  const int coinSpin = p->dwId;
  m.seconds(1.0);
  watch("Draws");
  // The video is answered about 1 s into the coin spin. Four more seconds are enough for that spin
  // to end, but the first video spin must not have begun.
  m.seconds(kSpin);
  EXPECT_EQ(logCount(medal(coinSpin)), 1) << "the coin spin was not cut short";
  EXPECT_NE(tips(), nullptr);
  m.seconds(1.0);
  EXPECT_FALSE(p->sequence.isActive()) << "the video's spins wait for the coin spin's prize";
  collect();
  m.frames(1);
  EXPECT_TRUE(p->sequence.isActive()) << "then the first of the five";
  EXPECT_TRUE(locked(*p));
}

TEST_F(TurnPanelTest, ClosedVideoShowsTheToastAndSpinsNothing) {
  TurnPanel* p = open();
  p->adDrawBtn->click();
  m.frames(1);
  sent();
  closeVideo();
  EXPECT_TRUE(wasSent(sent(), "ADShowAlert Lottery failed!"));
  EXPECT_FALSE(p->sequence.isActive());
  EXPECT_TRUE(unlocked(*p));
}

TEST_F(TurnPanelTest, VideoWatchedAfterTheWheelClosedStillSpinsOnAFreshWheel) {
  TurnPanel* p = open();
  p->adDrawBtn->click();
  m.frames(1);
  p->closeBtn->click();
  m.seconds(0.6);
  ASSERT_EQ(ui().panelDic.count("TurnPanel"), 0u);
  watch("Draws");
  ASSERT_TRUE(live("TurnPanel"));
  // The first panel is gone from the dictionary, so p must not be used any more; the reply opened
  // a new one.
  TurnPanel* again = ui().GetPanel<TurnPanel>();
  m.frames(1);
  EXPECT_TRUE(again->sequence.isActive());
  EXPECT_TRUE(locked(*again));
}

TEST_F(TurnPanelTest, SlotSevenIsNeverDrawnAndEveryOtherSlotIs) {
  TurnPanel* p = open();
  // Indexed directly by dwId, so the nine entries cover 0 to 8, of which 1 to 7 are filled.
  std::array<int, 9> seen{};
  for (int i = 0; i < 7000; ++i) {
    const int d = p->GetDwId();
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 7) << "dwId 8 would be slot 7";
    ++seen[static_cast<std::size_t>(d)];
  }
  // An even draw gives each of the seven values about 1000 of the 7000. The limit of 800 leaves
  // wide room for chance while still catching a clearly uneven draw.
  for (int d = 1; d <= 7; ++d) EXPECT_GT(seen[static_cast<std::size_t>(d)], 800) << d;
}

TEST_F(TurnPanelTest, SeedPinsTheDraw) {
  bm().SetCoins(1000);
  TurnPanel* p = open();
  int first = 0;
  for (int run = 0; run < 2; ++run) {
    // The seed is set again right before each press, so both draws start from the same random
    // state however much the first spin used up.
    ASSERT_EQ(m.run("seed 12345"), "");
    p->coinDrawBtn->click();
    m.frames(1);
    if (run == 0) {
      first = p->dwId;
      m.seconds(kSpin + 0.1);
      collect();
    } else {
      EXPECT_EQ(p->dwId, first);
    }
  }
}

}  // namespace
}  // namespace game
