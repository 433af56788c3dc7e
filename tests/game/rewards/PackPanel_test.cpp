// The one-time gift pack: nothing before the video, the pack and its flag in the store after it,
// shown on the prize pop-up, and the offer's button hidden on every later opening.
#include "game/rewards/PackPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/TipsPanel.h"
#include "tests/game/rewards/RewardFixture.h"

namespace game {
namespace {

// Opens the gift pack offer and checks three things together: the two stored items, the stored
// flag and whether the offer's button shows. A watched video sets the items and the flag and opens
// the prize pop-up; a failed one changes nothing. The flag hides the button when the panel is
// shown again, even if it was set before the menu loaded.
class PackPanelTest : public test::RewardFixture {
 protected:
  PackPanel* open() {
    // Without the drop, ShowPanel() could hand back the panel that is already live instead of
    // building a new one.
    ui().DropPanel<PackPanel>();
    PackPanel* p = ui().ShowPanel<PackPanel>();
    m.frames(2);
    return p;
  }
  bool offered(PackPanel& p) { return p.getPackBtn->object().activeSelf(); }
  // Packs the three stored values into three digits: truck, trailer, flag. "000" means nothing was
  // granted and "111" the whole pack, so a partial grant such as "110" fails the comparison.
  std::string stored() {
    return std::to_string(prefs().getInt("ItemTruck1")) + std::to_string(prefs().getInt("ItemTrailer7")) +
           std::to_string(prefs().getInt("MorlandyPackGetState"));
  }
};

TEST_F(PackPanelTest, AWatchedVideoGrantsThePackOnceAndTheOfferStaysHidden) {
  menu();
  PackPanel* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->SavePackGetState, "MorlandyPackGetState");
  EXPECT_TRUE(offered(*p));
  EXPECT_TRUE(has(sent(), "ADShowNative 101")) << "shown: AdCom";

  p->getPackBtn->click();
  // This line is logged at the press, before the video is answered, so it does not prove a grant.
  // The stored values do.
  EXPECT_TRUE(dl::log::contains("获得礼包"));
  EXPECT_TRUE(has(sent(), "TestADShowVideo GetPackItem"));
  failed();
  EXPECT_TRUE(has(sent(), "ADShowAlert Failed to obtain Package!"));
  EXPECT_EQ(stored(), "000");
  EXPECT_TRUE(offered(*p));
  EXPECT_FALSE(live("TipsPanel"));

  p->getPackBtn->click();
  watched("GetPackItem");
  EXPECT_EQ(stored(), "111");
  EXPECT_FALSE(offered(*p));
  ASSERT_TRUE(live("TipsPanel"));
  TipsPanel* tips = ui().GetPanel<TipsPanel>();
  EXPECT_EQ(tips->countText->text, "暑期大礼包");
  EXPECT_EQ(tips->image->sprite, p->itemSprite);
  EXPECT_FALSE(p->itemSprite.empty()) << "the template gives the pack a picture";

  // Every later opening: the button stays hidden, also on a fresh run's cache.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    p->closeBtn->click();
    m.seconds(0.7);
    EXPECT_EQ(ui().panelDic.count("PackPanel"), 0u);
    // The pointer has to be taken again, because the panel it named was removed by the close.
    p = ui().ShowPanel<PackPanel>();
    m.frames(2);
    EXPECT_FALSE(offered(*p));
  }
}

TEST_F(PackPanelTest, ACollectedFlagFromAnEarlierRunHidesTheOfferAtOnce) {
  prefs().setInt("MorlandyPackGetState", 1);
  prefs().save();
  menu();
  PackPanel* p = open();
  EXPECT_FALSE(offered(*p));
  // Showing again over the live panel applies the rule too.
  p->getPackBtn->object().setActive(true);
  ui().ShowPanel<PackPanel>();
  EXPECT_FALSE(offered(*p));
}

// The grant and the prize pop-up must work without the panel that asked for the video. A newly
// built panel then reads the stored flag and hides its button.
TEST_F(PackPanelTest, AVideoWatchedAfterThePanelClosedStillGrantsThePack) {
  menu();
  PackPanel* p = open();
  p->getPackBtn->click();
  p->closeBtn->click();
  m.seconds(0.7);
  ASSERT_EQ(ui().panelDic.count("PackPanel"), 0u);
  watched("GetPackItem");
  EXPECT_EQ(stored(), "111");
  EXPECT_TRUE(live("TipsPanel"));
  EXPECT_FALSE(offered(*open()));
}

TEST_F(PackPanelTest, TheConsoleOpensAndClosesThePack) {
  menu();
  EXPECT_EQ(m.run("panel show PackPanel"), "");
  m.frames(2);
  EXPECT_TRUE(live("PackPanel"));
  EXPECT_NE(m.run("panel").find("PackPanel"), std::string::npos);
  EXPECT_EQ(m.run("panel hide PackPanel"), "");
  m.seconds(0.7);
  EXPECT_EQ(ui().panelDic.count("PackPanel"), 0u);
  // rfind() with position 0 matches at the very start only, so the reply must begin with "error:
  // ".
  EXPECT_EQ(m.run("panel show NoSuchPanel").rfind("error: ", 0), 0u);
  EXPECT_EQ(m.run("panel open PackPanel").rfind("error: ", 0), 0u);
}

}  // namespace
}  // namespace game
