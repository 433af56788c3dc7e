// The nine-box grid on the real menu: two free opens on a fresh grid, then the video button;
// the button a reopened grid offers by how many boxes are left; the reveal of a prize picture;
// the all-opened toast; the ladder each box pays, box 8's 2000 coins included.
#include "game/lottery/GirdPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lottery/GirdImg.h"
#include "game/lottery/GirdItem.h"
#include "game/rewards/PrizeLadder.h"
#include "tests/game/lottery/LotteryFixture.h"

namespace game {
namespace {

// Drives the nine-box grid through its buttons and checks the outcome against the preference
// store, the player's balances and the prize tip. A test that needs a used grid writes the box
// keys first and opens the panel afterwards, since what the panel offers follows from what is
// stored. Free opens go through freeBtn or DrawBox; video opens go through openBtn and then a
// scripted host reply. The box drawn on a fresh grid is not known beforehand, so tests compare
// store snapshots from before and after a click to find it.
class GirdPanelTest : public test::LotteryTest {
 protected:
  // Writes 1 under each box's key, the same mark an opened box leaves. Call it before open(), so
  // that the panel finds the marks when it is shown.
  void storeOpened(const std::vector<int>& ids) {
    for (int id : ids) prefs().setInt(PrefKeys::girdBox(id), 1);
    prefs().save();
  }
  GirdPanel* open() {
    GirdPanel* p = ui().ShowPanel<GirdPanel>();
    m.frames(2);
    return p;
  }
  // A null button counts as not shown. This reads the button's own active flag and not that of its
  // parents.
  static bool shown(const dl::Button* b) { return b && b->object().activeSelf(); }
  // Opened boxes hold 1 and absent keys read as 0, so the sum is the number of opened boxes.
  int storedOpen() {
    int n = 0;
    for (int id = 0; id < GirdPanel::kBoxes; ++id) n += prefs().getInt(PrefKeys::girdBox(id), 0);
    return n;
  }
  // Boxes opened since `before` (by the store).
  std::vector<int> newlyOpened(const std::vector<int>& before) {
    // `before` is indexed by box id, so it must be a full snapshot from storeNow(). A box that was
    // already 1 there is left out.
    std::vector<int> out;
    for (int id = 0; id < GirdPanel::kBoxes; ++id)
      if (prefs().getInt(PrefKeys::girdBox(id), 0) == 1 && before[static_cast<std::size_t>(id)] == 0)
        out.push_back(id);
    return out;
  }
  std::vector<int> storeNow() {
    std::vector<int> s;
    for (int id = 0; id < GirdPanel::kBoxes; ++id) s.push_back(prefs().getInt(PrefKeys::girdBox(id), 0));
    return s;
  }
  // Closes the grid and waits until it is gone.
  void closeGrid(GirdPanel* p) {
    p->closeBtn->click();
    m.seconds(0.6);
    // ASSERT_EQ needs a void function, and on failure it leaves this helper alone: the calling
    // test runs on.
    ASSERT_EQ(ui().panelDic.count("GirdPanel"), 0u);
  }
};

TEST_F(GirdPanelTest, FreshGridGivesTwoFreeOpensThenTheVideoButton) {
  GirdPanel* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(wasSent(sent(), "ADShowNative 108"));
  EXPECT_TRUE(shown(p->freeBtn));
  EXPECT_FALSE(shown(p->openBtn));
  EXPECT_EQ(p->dwIds.size(), 9u);
  for (int id = 0; id < GirdPanel::kBoxes; ++id) {
    EXPECT_TRUE(p->item(id)->box->activeSelf()) << id;
    // Scale 0 keeps the prize picture out of sight while the cover is still on.
    EXPECT_EQ(p->img(id)->transform().localScale().x, 0.0f) << id;
  }

  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    // The snapshot and both balances are taken anew in each round, because the click stores the
    // box and pays its prize before the player collects it.
    const std::vector<int> before = storeNow();
    const int coins = bm().Coins();
    const int stamina = bm().Brawns();
    p->freeBtn->click();
    m.frames(1);
    const std::vector<int> opened = newlyOpened(before);
    ASSERT_EQ(opened.size(), 1u);
    const int id = opened[0];
    EXPECT_FALSE(p->item(id)->box->activeSelf()) << "its cover is off";
    const Prize prize = LadderPrize(id);
    // Type 1 pays coins and type 2 stamina, so one balance moves and the other must stay. For box
    // 8, coins rise by 2000 and stamina by 0.
    EXPECT_EQ(bm().Coins(), coins + (prize.type == 1 ? prize.count : 0));
    EXPECT_EQ(bm().Brawns(), stamina + (prize.type == 2 ? prize.count : 0));
    ASSERT_NE(tips(), nullptr);
    EXPECT_EQ(tips()->countText->text, std::to_string(prize.count));
    // After the first open the free button is still there; after the second it gives way to the
    // video button.
    EXPECT_EQ(shown(p->freeBtn), n < 2);
    EXPECT_EQ(shown(p->openBtn), n == 2);
    collect();
  }
  // A third free open (the button is gone, the call is not) opens nothing.
  p->DrawBox();
  m.frames(1);
  EXPECT_EQ(storedOpen(), 2);
  // Nine boxes less the two free opens leaves seven still to draw.
  EXPECT_EQ(p->dwIds.size(), 7u);
}

TEST_F(GirdPanelTest, PrizePictureGrowsOverOneSecondEvenWithTimeStopped) {
  GirdPanel* p = open();
  const std::vector<int> before = storeNow();
  p->freeBtn->click();
  // at(0) throws when no box was opened, which fails the test instead of reading an empty vector.
  const int id = newlyOpened(before).at(0);
  GirdImg* img = p->img(id);
  EXPECT_EQ(img->reward->sprite, p->GetImg(p->GetDrawType(id)));
  // With the time scale at zero the picture can grow on unscaled time alone, so any progress below
  // proves which clock it uses.
  w().setTimeScale(0.0);
  m.seconds(0.5);
  const float half = img->transform().localScale().x;
  // The bounds are wide on purpose: they show the picture is part way at half time without fixing
  // its ease curve.
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.95f);
  m.seconds(0.55);
  EXPECT_FLOAT_EQ(img->transform().localScale().x, 1.0f);
  w().setTimeScale(1.0);
}

// One stored grid and the button it should offer. `free` stands for freeBtn, and openBtn is
// expected to be the opposite.
struct ReopenCase {
  const char* name;
  std::vector<int> opened;
  bool free;
};

TEST_F(GirdPanelTest, ReopenedGridOffersTheButtonByBoxesLeft) {
  const ReopenCase cases[] = {
      {"one opened, eight left: free again", {4}, true},
      {"two opened, seven left: video only", {0, 8}, false},
      {"three opened: video only", {1, 2, 3}, false},
      {"all opened: video only", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
  };
  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store. Without this, box 4 from the first case would stay open in the
    // second and leave six boxes instead of seven.
    for (int id = 0; id < GirdPanel::kBoxes; ++id) prefs().deleteKey(PrefKeys::girdBox(id));
    storeOpened(c.opened);
    GirdPanel* p = open();
    EXPECT_EQ(shown(p->freeBtn), c.free);
    EXPECT_EQ(shown(p->openBtn), !c.free);
    EXPECT_EQ(p->dwIds.size(), 9u - c.opened.size());
    for (int id : c.opened) {
      EXPECT_FALSE(p->item(id)->box->activeSelf()) << id;
      EXPECT_EQ(p->item(id)->state, 1);
    }
    // The pictures of boxes opened earlier also reach full size after a showing, so the check
    // waits a little over the one-second reveal.
    m.seconds(1.1);
    for (int id : c.opened) EXPECT_FLOAT_EQ(p->img(id)->transform().localScale().x, 1.0f) << id;
    closeGrid(p);
  }
}

TEST_F(GirdPanelTest, OneFreeOpenThenReopenGivesTheFreeButtonBack) {
  GirdPanel* p = open();
  p->freeBtn->click();
  m.frames(1);
  collect();
  closeGrid(p);
  p = open();
  // The free-open count belongs to one showing of the panel and starts again at 0, while the
  // opened box stays in the store.
  EXPECT_EQ(p->drawCount, 0);
  EXPECT_TRUE(shown(p->freeBtn)) << "eight boxes left and a new showing";
}

TEST_F(GirdPanelTest, AllOpenedGridAnswersAWatchedVideoAndAFreeOpenWithTheToast) {
  storeOpened({0, 1, 2, 3, 4, 5, 6, 7, 8});
  GirdPanel* p = open();
  const int coins = bm().Coins();
  p->openBtn->click();
  m.frames(1);
  EXPECT_TRUE(wasSent(sent(), "TestADShowVideo GirdDraw"));
  watch("GirdDraw");
  EXPECT_TRUE(wasSent(sent(), "ADShowAlert Congratulations on receiving all the Nine Palaces rewards!"));
  p->DrawBox();
  // sent() returns what went out since it was last asked, so this match needs a second toast; the
  // one matched above is already used up.
  EXPECT_TRUE(wasSent(sent(), "ADShowAlert Congratulations on receiving all the Nine Palaces rewards!"));
  EXPECT_EQ(bm().Coins(), coins);
  EXPECT_EQ(tips(), nullptr);
}

TEST_F(GirdPanelTest, LastBoxIsBoxEightAndPaysTwoThousandCoins) {
  storeOpened({0, 1, 2, 3, 4, 5, 6, 7});
  GirdPanel* p = open();
  // With a single box left the draw has one possible outcome, which lets the test name the exact
  // prize.
  ASSERT_EQ(p->dwIds, std::vector<int>{8});
  const int coins = bm().Coins();
  p->openBtn->click();
  m.frames(1);
  watch("GirdDraw");
  EXPECT_EQ(bm().Coins(), coins + 2000);
  EXPECT_EQ(logCount("奖励2000金币"), 1);
  EXPECT_EQ(prefs().getInt(PrefKeys::girdBox(8)), 1);
  EXPECT_TRUE(p->dwIds.empty());
  EXPECT_FALSE(p->item(8)->box->activeSelf());
  ASSERT_NE(tips(), nullptr);
  EXPECT_EQ(tips()->countText->text, "2000");
}

TEST_F(GirdPanelTest, VideoOpensDoNotCountAgainstTheFreeOnes) {
  storeOpened({0, 1});
  GirdPanel* p = open();
  for (int n = 0; n < 3; ++n) {
    p->openBtn->click();
    m.frames(1);
    watch("GirdDraw");
    collect();
  }
  // Two stored boxes and three watched videos make five, which leaves four in dwIds. drawCount
  // stays 0 because it counts free opens.
  EXPECT_EQ(storedOpen(), 5);
  EXPECT_EQ(p->drawCount, 0);
  EXPECT_EQ(p->dwIds.size(), 4u);
}

TEST_F(GirdPanelTest, ClosedVideoShowsItsToastAndOpensNothing) {
  storeOpened({0, 1});
  GirdPanel* p = open();
  p->openBtn->click();
  m.frames(1);
  // Throws away the commands sent so far, so the toast below must come from the closed video.
  sent();
  closeVideo();
  EXPECT_TRUE(wasSent(sent(), "ADShowAlert Failed to draw lottery!"));
  EXPECT_EQ(storedOpen(), 2);
  EXPECT_EQ(tips(), nullptr);
}

TEST_F(GirdPanelTest, VideoWatchedAfterTheGridClosedStillOpensABox) {
  storeOpened({0, 1});
  GirdPanel* p = open();
  p->openBtn->click();
  m.frames(1);
  closeGrid(p);
  watch("GirdDraw");
  EXPECT_EQ(storedOpen(), 3);
  // The answer arrives when no grid is open, so a live panel here means the reply itself brought
  // it back.
  EXPECT_TRUE(live("GirdPanel"));
  EXPECT_NE(tips(), nullptr);
}

TEST_F(GirdPanelTest, EvenBoxesHoldCoinsAndOddOnesStamina) {
  GirdPanel* p = open();
  for (int id = 0; id < GirdPanel::kBoxes; ++id) {
    // Box 0 gives type 1 (coins) and box 1 gives type 2 (stamina). The sprite index is type - 1,
    // so coins use sprites[0] and stamina sprites[1].
    const int type = id % 2 == 0 ? 1 : 2;
    EXPECT_EQ(p->GetDrawType(id), type) << id;
    EXPECT_EQ(p->img(id)->rewardType, type) << id;
    EXPECT_EQ(p->img(id)->reward->sprite, p->sprites[static_cast<std::size_t>(type - 1)]) << id;
    EXPECT_EQ(LadderPrize(id).type, type) << "the ladder agrees, box " << id;
  }
  EXPECT_EQ(p->GetImg(3), p->sprites[0]) << "anything but stamina shows coins";
}

}  // namespace
}  // namespace game
