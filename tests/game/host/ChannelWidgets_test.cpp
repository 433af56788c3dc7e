// Widgets that follow the channel settings, the settings screen's host corner and the ad mask.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/host/AdShowIcon.h"
#include "game/host/AdShowSideBar.h"
#include "game/host/AdShowTurn.h"
#include "game/host/AdShowView.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"
#include "game/host/JADMask.h"
#include "tests/support/RecordingHost.h"

namespace game {
namespace {

using Sent = dl::test::RecordingHost::Sent;

using dl::test::RecordingHost;

// Each test gets a world of its own with a receiver in it, and RecordingHost stands in for the
// host at the other end of the bridge. The facade and the language are static state shared between
// tests, so TearDown puts both back.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    dl::log::clearTail();
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    world.createObject("ClientIdeMessage").addComponent<ClientIdeMessage>();
    // Adding the receiver already sends onReady, so the record is emptied to leave a test only the
    // requests it causes itself.
    host.sent.clear();
  }
  void TearDown() override {
    ClientIdeSystem::UseBridge(nullptr);
    LanguageManager::mLanguage = Language::English;
  }
  // Posting only queues the reply; the tick delivers it to the object of that name, so the effects
  // can be checked as soon as this returns.
  void reply(const std::string& method, const std::string& arg) {
    bridge.post({"ClientIdeMessage", method, arg});
    world.tick(0.02);
  }
  // The component's first frame has not run when this returns. The caller ticks the world to make
  // the widget send its request.
  template <typename T>
  dl::SceneObject& widget(const char* name) {
    dl::SceneObject& o = world.createObject(name);
    o.addComponent<T>();
    return o;
  }

  dl::World world;
  // Built from the world, so it has to stay declared after it.
  dl::HostBridge bridge{world};
  RecordingHost host;
};

// Expected visibility once the reply is in. The turn widget works the other way round from the
// other two: with empty settings it stays shown, while they hide.
struct ShownCase {
  const char* settings;
  bool icon, sideBar, turn;
};

// The icon follows showAdIcon and the side bar showSideCard, both hidden when the key is missing.
// The turn widget looks at the channel name: oppo, oppo_rpk and oppo_o_rpk hide it, while vivo and
// huawei_o leave it up.
TEST_F(WidgetTest, IconSideBarAndTurnWidgetsFollowTheirSettings) {
  const ShownCase cases[] = {
      {"{}", false, false, true},
      {R"({"showAdIcon": true})", true, false, true},
      {R"({"showSideCard": true, "channelName": "vivo"})", false, true, true},
      {R"({"channelName": "oppo", "showAdIcon": true, "showSideCard": true})", true, true, false},
      {R"({"channelName": "oppo_rpk"})", false, false, false},
      {R"({"channelName": "oppo_o_rpk"})", false, false, false},
      {R"({"channelName": "huawei_o"})", false, false, true},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.settings);
    dl::SceneObject& icon = widget<AdShowIcon>("Icon");
    dl::SceneObject& side = widget<AdShowSideBar>("SideBar");
    dl::SceneObject& turn = widget<AdShowTurn>("Turn");
    // Drops the three requests of the case before, which would otherwise fail the exact comparison
    // below.
    host.sent.clear();
    world.tick(0.02);
    EXPECT_EQ(host.sent, (Sent{{"onChannelInfo", ""}, {"onChannelInfo", ""}, {"onChannelInfo", ""}}))
        << "each asks on its first frame";
    EXPECT_TRUE(icon.activeSelf() && side.activeSelf() && turn.activeSelf()) << "untouched until the reply";
    // One reply serves one requester; each widget gets the same settings.
    for (int i = 0; i < 3; ++i) reply("callChannel", c.settings);
    EXPECT_EQ(icon.activeSelf(), c.icon);
    EXPECT_EQ(side.activeSelf(), c.sideBar);
    EXPECT_EQ(turn.activeSelf(), c.turn);
    // The next case creates objects with the same names, so these are removed first and the world
    // gets a frame to finish with them.
    for (dl::SceneObject* o : {&icon, &side, &turn}) world.destroy(*o);
    world.tick(0.02);
  }
}

TEST_F(WidgetTest, AWidgetGoneBeforeTheReplyIsLeftAlone) {
  dl::SceneObject& icon = widget<AdShowIcon>("Icon");
  // The first frame sends the request, so a handler is already waiting when the widget is
  // destroyed. Without this tick the reply would find nothing to serve and the test would prove
  // nothing.
  world.tick(0.02);
  world.destroy(icon);
  world.tick(0.02);
  reply("callChannel", R"({"showAdIcon": true})");
  EXPECT_TRUE(world.findObjectsOfType<AdShowIcon>(true).empty());
}

// The flags follow ysclBtn, moreGames, showLogout and showMail in that order.
struct ViewCase {
  const char* settings;
  Language language;
  bool policy, more, res, email;
  const char* emailText;
};

TEST_F(WidgetTest, SettingsViewShowsEachPartByItsSettingAndTheMailInTheLanguage) {
  const ViewCase cases[] = {
      {R"({"ysclBtn": true, "showMail": true, "mail": "help@example.org"})", Language::Chinese, true, false,
       false, true, "客服邮箱:help@example.org"},
      {R"({"moreGames": true, "showLogout": true, "mail": "m@x"})", Language::English, false, true, true,
       false, "Email:m@x"},
      {"{}", Language::English, false, false, false, false, "Email:"},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.settings);
    // The language picks the label's prefix, 客服邮箱: for Chinese and Email: for English, so it is
    // set before the view starts.
    LanguageManager::mLanguage = c.language;
    dl::SceneObject& o = world.createObject("Settings");
    // Kept inactive while its parts are wired, so the view cannot start with its pointers still
    // unset.
    o.setActive(false);
    AdShowView& v = o.addComponent<AdShowView>();
    v.policyButton = &world.createObject("Policy", &o.transform()).addComponent<dl::Button>();
    v.moreButton = &world.createObject("More", &o.transform()).addComponent<dl::Button>();
    v.resButton = &world.createObject("Logout", &o.transform()).addComponent<dl::Button>();
    v.emailText = &world.createObject("Email", &o.transform()).addComponent<dl::Text>();
    o.setActive(true);
    world.tick(0.02);
    reply("callChannel", c.settings);
    EXPECT_EQ(v.policyButton->object().activeSelf(), c.policy);
    EXPECT_EQ(v.moreButton->object().activeSelf(), c.more);
    EXPECT_EQ(v.resButton->object().activeSelf(), c.res);
    EXPECT_EQ(v.emailText->object().activeSelf(), c.email);
    // The text is checked even where the label is hidden: the second case has a mail but no
    // showMail, and the label still reads Email:m@x.
    EXPECT_EQ(v.emailText->text, c.emailText);
    world.destroy(o);
    world.tick(0.02);
  }
}

TEST_F(WidgetTest, SettingsViewButtonsOpenThePrivacyTextAndMoreGames) {
  dl::SceneObject& o = world.createObject("Settings");
  o.setActive(false);
  AdShowView& v = o.addComponent<AdShowView>();
  v.policyButton = &world.createObject("Policy", &o.transform()).addComponent<dl::Button>();
  v.moreButton = &world.createObject("More", &o.transform()).addComponent<dl::Button>();
  o.setActive(true);
  world.tick(0.02);
  // Removes the settings request that the view sent on its first frame, leaving just what the
  // clicks send.
  host.sent.clear();
  v.policyButton->click();
  v.moreButton->click();
  EXPECT_EQ(host.sent, (Sent{{"YinSiZhengCe", ""}, {"ADShowMoreExciting", ""}}));
}

TEST_F(WidgetTest, AHostSizedMailAddressIsCutForTheLabel) {
  dl::SceneObject& o = world.createObject("Settings");
  o.setActive(false);
  AdShowView& v = o.addComponent<AdShowView>();
  v.emailText = &world.createObject("Email", &o.transform()).addComponent<dl::Text>();
  o.setActive(true);
  world.tick(0.02);
  reply("callChannel", R"({"showMail": true, "mail": ")" + std::string(100000, 'm') + R"("})");
  // An upper bound only: the prefix, kMaxMailBytes and three bytes more, however long the host's
  // address is.
  EXPECT_LE(v.emailText->text.size(), std::string("Email:").size() + AdShowView::kMaxMailBytes + 3);
}

TEST_F(WidgetTest, MaskHidesItselfOnItsFirstFrameAndShowHidesItsView) {
  dl::SceneObject& mask = world.createObject("Mask");
  // Not a child of the mask, so hiding one says nothing about the other, and the checks can tell
  // which of the two was switched off.
  dl::SceneObject& view = world.createObject("View");
  JADMask& m = mask.addComponent<JADMask>();
  m.View = &view;
  EXPECT_TRUE(mask.activeSelf());
  world.tick(0.02);
  EXPECT_FALSE(mask.activeSelf());
  EXPECT_TRUE(view.activeSelf()) << "the first frame hides the mask, not its view";
  // Show acts at once, without a tick, and works although the mask's own object is already
  // inactive.
  m.Show();
  EXPECT_FALSE(view.activeSelf());
}

TEST_F(WidgetTest, AbMaskReachesAMaskStillUp) {
  reply("abMask", "");
  EXPECT_TRUE(dl::log::contains("abMask: no JADMask in the scene"));
  // A disabled mask never runs its first frame, so it stays up for the host's reply.
  dl::SceneObject& mask = world.createObject("Mask");
  dl::SceneObject& view = world.createObject("View", &mask.transform());
  JADMask& m = mask.addComponent<JADMask>();
  m.View = &view;
  m.setEnabled(false);
  reply("abMask", "1");
  EXPECT_FALSE(view.activeSelf());
  // Only the component was disabled; its object stays active, and the reply takes down the view
  // and not the mask.
  EXPECT_TRUE(mask.activeSelf());
}

}  // namespace
}  // namespace game
