// The lucky-bag rain the host's "Lucky bag rain" push opens over a running match: a start view,
// then a bag every 0.4 s for 20 s falling straight or diagonally, a countdown that closes the
// panel by itself, and a video once enough bags were tapped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/Tags.h"
#include "game/luckybags/FDYPanel.h"
#include "game/luckybags/RainAnime.h"
#include "game/rewards/TipsPanel.h"
#include "tests/game/luckybags/LuckyBagFixture.h"

namespace game {
namespace {

// Plays the lucky-bag rain from the host's push to its end, by countdown, by enough taps, by the
// close button or by a dropped panel. open() pushes the operation and fixes the random settings, a
// console tap starts the rain, and watch() steps frames while it records each bag's birth, path
// and end. The panel holds the time scale at 0, so durations are measured in unscaled time. Tests
// also check that a close sets the scale back to 1 and takes the remaining bags along.
constexpr const char* kStart = "PanelCanvas/FDYPanel/Form/OpenForm/Card/openBtn";
constexpr const char* kPicture = "PanelCanvas/FDYPanel/Form/OpenForm/Card/Item/Picture";
constexpr const char* kClose = "PanelCanvas/FDYPanel/Form/closeBtn";

// One bag seen on screen: when it came, where it started, and how long it lived.
struct SeenBag {
  // A Ref reads as null once its object is destroyed, so a record can outlive its bag.
  dl::Ref<dl::SceneObject> bag;
  double born = 0.0;
  // Negative while the bag is still on screen; watch() fills in the time at which it finds the bag
  // gone.
  double died = -1.0;
  dl::Vec2 start{0.0f};
  // Local position in the last frame the bag was alive, kept because the object can't be asked
  // after it is gone.
  dl::Vec3 lastOffset{0.0f};
};

class LuckyBagRainTest : public test::LuckyBagFixture {
 protected:
  // Overrides the panel's own tap goal and fall direction before the rain starts, so each test
  // knows both. It may return null, which callers must check; ASSERT can't be used here because
  // the function returns a value.
  FDYPanel* open(int taps = 5, bool diagonal = false) {
    EXPECT_EQ(m.run("host push \"Lucky bag rain\""), "");
    m.frames(2);
    FDYPanel* p = panel<FDYPanel>("FDYPanel");
    if (p) {
      p->btnMax = taps;
      p->rainAnime->DownType = diagonal;
    }
    sent();
    return p;
  }
  // Looks the panel up on each call and gives null once it has left the dictionary, so watch() can
  // run on past the close.
  RainAnime* rain() {
    FDYPanel* p = panel<FDYPanel>("FDYPanel");
    return p ? p->rainAnime : nullptr;
  }
  // Unscaled time, because game time stands still while the rain panel is open.
  double now() { return w().time().unscaledTime; }

  // Steps frames for `s` real seconds, noting every bag that comes and goes.
  void watch(double s, std::vector<SeenBag>& seen) {
    // Adding 0.5 rounds to the nearest whole number of frames, so a quotient just under a whole
    // number doesn't lose a frame.
    for (int f = 0; f < static_cast<int>(s / kFrame + 0.5); ++f) {
      m.frames(1);
      // Known bags are updated before new ones are looked for. A bag that went in this frame is
      // thus marked dead first, and a new bag at the same address gets its own record.
      for (SeenBag& b : seen) {
        if (b.died >= 0.0) continue;
        if (dl::SceneObject* o = b.bag.get(); o && !o->destroyRequested())
          b.lastOffset = o->transform().localPosition();
        else
          b.died = now();
      }
      RainAnime* r = rain();
      // With the rain gone there are no new bags to find, but the loop above still notes when the
      // old ones end.
      if (!r) continue;
      for (dl::SceneObject* o : r->buttons) {
        bool known = false;
        // Dead records are passed over, so a match needs a bag that is still on screen.
        for (const SeenBag& b : seen) known = known || (b.died < 0.0 && b.bag.get() == o);
        if (known) continue;
        SeenBag b;
        b.bag = dl::Ref<dl::SceneObject>(o);
        b.born = now();
        b.start = o->getComponent<dl::RectTransform>()->anchoredPosition;
        seen.push_back(b);
      }
    }
  }
};

TEST_F(LuckyBagRainTest, ThePushOpensTheStartViewAndStopsTime) {
  EXPECT_EQ(m.run("host push \"Lucky bag rain\""), "");
  m.frames(1);
  EXPECT_TRUE(logged("福袋雨事件处理"));
  m.frames(1);
  FDYPanel* p = panel<FDYPanel>("FDYPanel");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w().time().timeScale, 0.0);
  EXPECT_TRUE(p->OpenForm->activeSelf());
  EXPECT_FALSE(p->FDYForm->activeSelf());
  // The panel picks its own tap goal between 3 and 7; open() replaces it in the other tests.
  EXPECT_GE(p->btnMax, 3);
  EXPECT_LE(p->btnMax, 7);
  ASSERT_NE(w().findWithTag(tags::kLuckyBagRain), nullptr);
  // The start view's bag pops in on real time.
  dl::Transform& picture = *p->fdItem->transform().child(0);
  // The picture starts at scale 0. Time is stopped at this point, so reaching full size shows that
  // the pop-in runs on unscaled time.
  EXPECT_EQ(picture.localScale().x, 0.0f);
  realSeconds(0.6);
  EXPECT_NEAR(picture.localScale().x, 1.0f, 1e-3f);
  // Nothing falls before the player starts.
  realSeconds(3.0);
  EXPECT_TRUE(p->rainAnime->buttons.empty());
  // The countdown must still hold its full 20 seconds, since waiting on the start view uses none
  // of it.
  EXPECT_EQ(p->rainAnime->time, 20);
}

TEST_F(LuckyBagRainTest, TheRainFallsOverTheMenuToo) {
  enterMenu();
  FDYPanel* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w().time().timeScale, 0.0);
  realSeconds(0.6);
  ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
  realSeconds(1.0);
  EXPECT_FALSE(p->rainAnime->buttons.empty());
  // Together with the second before, this is 20.5 s of rain, just past the 20 s at which the panel
  // closes itself.
  realSeconds(19.5);
  EXPECT_FALSE(panelLive("FDYPanel"));
  EXPECT_EQ(w().time().timeScale, 1.0);
  EXPECT_TRUE(panelLive("MainPanel")) << "the menu is still there under it";
}

TEST_F(LuckyBagRainTest, EitherStartButtonSwitchesToTheRainWithTheButtonSound) {
  for (const char* button : {kStart, kPicture}) {
    SCOPED_TRACE(button);
    FDYPanel* p = open();
    ASSERT_NE(p, nullptr);
    realSeconds(0.6);
    audio().clearPlayLog();
    ASSERT_EQ(m.run(std::string("tap ") + button), "");
    EXPECT_FALSE(p->OpenForm->activeSelf());
    EXPECT_TRUE(p->FDYForm->activeSelf());
    EXPECT_EQ(played("Sounds/Button"), 1);
    // Closes the panel and restores the time scale, so the second button is tried on a newly
    // opened start view.
    closeNow("FDYPanel");
  }
}

TEST_F(LuckyBagRainTest, TwentySecondsOfRainDropAboutFiftyBagsThenThePanelClosesUntouched) {
  for (const bool diagonal : {false, true}) {
    SCOPED_TRACE(diagonal ? "diagonal" : "vertical");
    FDYPanel* p = open(5, diagonal);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
    const double started = now();
    const double gameTime = w().time().time;
    RainAnime* r = p->rainAnime;
    const dl::Text* clock = r->timeText;
    std::vector<SeenBag> seen;
    watch(0.5, seen);
    // The first second is taken off at the start and not after a full second, so the clock shows
    // 19 at 0.5 s, 9 at 10.5 s and 0 at 19.5 s.
    EXPECT_EQ(clock->text, "19");
    watch(10.0, seen);
    EXPECT_EQ(clock->text, "9");
    EXPECT_EQ(w().time().time, gameTime) << "the match stands still under the rain";
    // Clears the log shortly before the end, so the closing line matched below belongs to this
    // pass and not to the one before.
    dl::log::clearTail();
    watch(9.0, seen);
    EXPECT_EQ(clock->text, "0");
    EXPECT_TRUE(panelLive("FDYPanel")) << "0 shows for its second";
    watch(0.5 + kFrame, seen);
    EXPECT_TRUE(logged("红包雨结束"));
    EXPECT_FALSE(panelLive("FDYPanel"));
    // Measured from the start tap, not from the opening of the panel.
    EXPECT_NEAR(now() - started, 20.0, 0.1);
    EXPECT_EQ(w().time().timeScale, 1.0);
    EXPECT_EQ(w().findWithTag(tags::kLuckyBagRain), nullptr);
    // One bag per 0.4 s while seconds are left: 48 within the 19.2 s before the last second.
    EXPECT_GE(seen.size(), 47u);
    EXPECT_LE(seen.size(), 50u);
    int alive = 0;
    for (const SeenBag& b : seen) alive += b.died < 0.0 ? 1 : 0;
    EXPECT_EQ(alive, 0) << "the bags on screen go with the panel";
    EXPECT_EQ(sent().find("ADShowVideo"), std::string::npos) << "nothing asked for without taps";

    // Each bag fell 1 to 4 s (unless the close took it first), straight down or diagonally.
    for (std::size_t i = 0; i + 2 < seen.size(); ++i) {
      const SeenBag& b = seen[i];
      SCOPED_TRACE(i);
      const double life = b.died - b.born;
      EXPECT_LE(life, 4.0 + 2 * kFrame);
      // A bag that went with the closing panel may have lived for less than a second, so the lower
      // limit applies just to bags that ended earlier.
      if (b.died < started + 19.9) {
        EXPECT_GE(life, 1.0 - 2 * kFrame);
      }
      const float fallen = -b.lastOffset.y;
      EXPECT_GT(fallen, 0.0f);
      EXPECT_LE(fallen, 1400.0f + 1e-2f);
      // A diagonal bag moves as far left as it moves down: at y = -700 its x is -700 too. A
      // straight one keeps x at 0.
      EXPECT_NEAR(b.lastOffset.x, diagonal ? b.lastOffset.y : 0.0f, 1e-2f);
    }
    m.seconds(1.0);
  }
}

TEST_F(LuckyBagRainTest, BagsComeFromTheSpawnPointsInTurnAndFallToTheLineBelowThem) {
  FDYPanel* p = open();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
  RainAnime* r = p->rainAnime;
  const std::size_t points = r->downPostions.size();
  ASSERT_GE(points, 2u);
  std::vector<SeenBag> seen;
  // Long enough for one bag more than there are spawn points, to see the order wrap round. With
  // five points this is 0.4 x 6 + 0.1 = 2.5 s.
  watch(0.4 * static_cast<double>(points + 1) + 0.1, seen);
  ASSERT_GE(seen.size(), points + 1);
  for (std::size_t i = 0; i <= points; ++i) {
    // The remainder brings the bag after the last point back to the first one.
    const dl::Vec2 want = r->downPostions[i % points]->getComponent<dl::RectTransform>()->anchoredPosition;
    EXPECT_EQ(seen[i].start.x, want.x) << i;
    EXPECT_EQ(seen[i].start.y, want.y) << i;
  }
  const dl::Vec2 last = seen.back().start;
  // The line is set anew from the latest bag's start, 1400 to the left and 1400 below. A start at
  // (300, 200) gives (-1100, -1200).
  EXPECT_EQ(r->DownLine.x, last.x - 1400.0f);
  EXPECT_EQ(r->DownLine.y, last.y - 1400.0f);
  for (const SeenBag& b : seen) {
    dl::SceneObject* o = b.bag.get();
    // Bags that have already landed read as null and have nothing left to measure.
    if (!o) continue;
    EXPECT_EQ(o->transform().parent(), ui().canvasTrans) << "bags fall on the panel canvas";
    const dl::Vec3 s = o->transform().localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_GE(s.x, 0.8f);
    EXPECT_LE(s.x, 1.2f);
    EXPECT_EQ(s.z, 0.0f);
  }
}

TEST_F(LuckyBagRainTest, TappingEnoughBagsAsksForTheRainVideoAndClosesThePanel) {
  // Tries 3, 5 and 7, the ends and the middle of the range the panel picks from.
  for (int taps = 3; taps <= 7; taps += 2) {
    SCOPED_TRACE(taps);
    FDYPanel* p = open(taps);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
    RainAnime* r = p->rainAnime;
    audio().clearPlayLog();
    dl::log::clearTail();
    int tapped = 0;
    // The frame limit ends the loop if no bags come, and the count below then reports it.
    for (int f = 0; f < 600 && tapped < taps; ++f) {
      m.frames(1);
      if (r->buttons.empty()) continue;
      dl::SceneObject* bag = r->buttons.front();
      const std::size_t before = r->buttons.size();
      bag->getComponent<dl::Button>()->click();
      ++tapped;
      // The last tap closes the panel and clears the whole list, so the one-bag-less check holds
      // just for the taps before it.
      if (tapped < taps) {
        EXPECT_EQ(r->buttons.size(), before - 1) << "a tapped bag goes";
        EXPECT_TRUE(logged("福袋雨:" + std::to_string(tapped)));
      }
    }
    ASSERT_EQ(tapped, taps);
    EXPECT_TRUE(logged("请求视频，需要制定类型 JOperate.LBR或JOperate.RP"));
    const std::string out = sent();
    EXPECT_NE(out.find("ADShowVideo Lucky bag rain"), std::string::npos) << out;
    // The search above would also match inside "TestADShowVideo", so this second check is what
    // shows that the plain command was sent.
    EXPECT_EQ(out.find("TestADShowVideo"), std::string::npos) << out;
    EXPECT_EQ(count(out, "onVibrateShort"), taps);
    EXPECT_EQ(played("Sounds/FDBtn"), taps);
    EXPECT_FALSE(panelLive("FDYPanel"));
    EXPECT_TRUE(r->buttons.empty());
    EXPECT_EQ(w().time().timeScale, 1.0);
    m.seconds(1.0);
    EXPECT_EQ(ui().panelDic.count("FDYPanel"), 0u);
    // Answers the video still pending from this pass, so the next one starts without an open
    // request.
    m.run("host reply callFail closed");
    m.frames(2);
  }
}

TEST_F(LuckyBagRainTest, TheRainVideoPaysOneSmallPrizeWhenWatchedAndNothingWhenNot) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "failed");
    FDYPanel* p = open(3);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
    RainAnime* r = p->rainAnime;
    for (int f = 0; f < 600 && panelLive("FDYPanel"); ++f) {
      m.frames(1);
      // One tap a frame at most. The third tap reaches the goal set by open(3), the panel is no
      // longer live and the loop ends.
      if (!r->buttons.empty()) r->buttons.front()->getComponent<dl::Button>()->click();
    }
    ASSERT_FALSE(panelLive("FDYPanel"));
    m.seconds(1.0);
    // Balances are read after the panel has gone and before the host answers, so the differences
    // come from the reply alone.
    const int coins = store().Coins();
    const int stamina = store().Brawns();
    sent();
    m.run(watched ? "host reply callMsg \"Lucky bag rain\"" : "host reply callFail closed");
    m.frames(2);
    const int dc = store().Coins() - coins;
    const int ds = store().Brawns() - stamina;
    if (watched) {
      EXPECT_TRUE(logged("获得道具"));
      // Exactly one balance may change: 200 coins with 0 stamina passes, while both changed or
      // neither changed fails.
      ASSERT_TRUE((dc == 0) != (ds == 0)) << dc << " " << ds;
      const bool small = dc ? (dc == 100 || dc == 200 || dc == 300) : (ds >= 1 && ds <= 3);
      EXPECT_TRUE(small) << dc << " coins, " << ds << " stamina";
      TipsPanel* tips = panel<TipsPanel>("TipsPanel");
      ASSERT_NE(tips, nullptr) << "the prize is shown";
      EXPECT_EQ(tips->countText->text, std::to_string(dc ? dc : ds));
      closeNow("TipsPanel");
    } else {
      EXPECT_EQ(dc, 0);
      EXPECT_EQ(ds, 0);
      // A failed rain video stays silent, unlike the lottery panels, which show a toast.
      EXPECT_EQ(sent().find("ADShowAlert"), std::string::npos);
    }
    EXPECT_EQ(w().time().timeScale, 1.0);
  }
}

TEST_F(LuckyBagRainTest, TheCloseButtonComesAfterFiveSecondsAndTakesTheBagsAlong) {
  FDYPanel* p = open();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
  dl::Transform& close = p->closeBtn->transform();
  realSeconds(4.9);
  EXPECT_EQ(close.localScale().x, 0.0f);
  // A successful tap returns an empty string, so any text here means the tap was refused while the
  // button has scale 0.
  EXPECT_NE(m.run(std::string("tap ") + kClose), "");
  // The 0.2 s crosses the five-second mark, and fadeTime then lets the button grow to full size.
  realSeconds(0.2 + p->fadeTime);
  EXPECT_EQ(close.localScale().x, 1.0f);
  RainAnime* r = p->rainAnime;
  ASSERT_FALSE(r->buttons.empty());
  // Kept as Refs because the objects are destroyed by the close, and plain pointers could not be
  // checked afterwards.
  std::vector<dl::Ref<dl::SceneObject>> bags;
  for (dl::SceneObject* o : r->buttons) bags.emplace_back(o);
  ASSERT_EQ(m.run(std::string("tap ") + kClose), "");
  EXPECT_FALSE(panelLive("FDYPanel"));
  EXPECT_EQ(w().time().timeScale, 1.0);
  m.seconds(1.0);
  for (const auto& b : bags) EXPECT_EQ(b.get(), nullptr);
  EXPECT_EQ(ui().panelDic.count("FDYPanel"), 0u);
  EXPECT_EQ(w().findWithTag(tags::kLuckyBagRain), nullptr);
  // That line belongs to the countdown running out; a close by the button must not log it.
  EXPECT_FALSE(logged("红包雨结束"));
  EXPECT_EQ(sent().find("ADShowVideo"), std::string::npos);
}

// A panel dropped without its close (as a scene's own panels are) leaves its bags falling; a
// tap on one of them must not raise a fresh, hidden rain panel.
TEST_F(LuckyBagRainTest, ABagLeftFromAGoneRainCountsForNothing) {
  FDYPanel* p = open(3);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(m.run(std::string("tap ") + kStart), "");
  realSeconds(0.5);
  ASSERT_FALSE(p->rainAnime->buttons.empty());
  dl::Ref<dl::SceneObject> bag(p->rainAnime->buttons.front());
  ui().DropPanel<FDYPanel>();
  // Dropping the panel skips the close that would restore the time scale, so the test sets it back
  // itself.
  w().setTimeScale(1.0);
  m.frames(1);
  ASSERT_NE(bag.get(), nullptr) << "the bag is on the canvas, not in the panel";
  dl::log::clearTail();
  bag->getComponent<dl::Button>()->click();
  m.frames(1);
  // The tapped bag still removes itself, but its tap must neither open a new panel nor be counted.
  EXPECT_EQ(bag.get(), nullptr);
  EXPECT_EQ(ui().panelDic.count("FDYPanel"), 0u);
  EXPECT_FALSE(logged("福袋雨:1"));
}

}  // namespace
}  // namespace game
