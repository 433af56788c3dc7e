// The privacy scene, the privacy text view and host-pushed operations.
#include "game/host/JPrivacyPolicy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/host/ClientIdeMessage.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestSupport.h"

namespace game {
namespace {

using dl::test::RecordingHost;

class PrivacyTest : public ::testing::Test {
 protected:
  // The scene files and the build order are written before loadBuildOrder and loadSceneNow look
  // for them. The recorder is emptied last, so a test that compares host.sent sees only what it
  // caused itself and not what the setup may have sent.
  void SetUp() override {
    registerGameTypes();
    for (const char* s : {"privacy", "start"})
      write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    write("build-order.json", R"({"scenes": ["privacy", "start"]})");
    // The template is stored inactive on purpose: the pushed-operation test can then tell an
    // object that was switched on after it was built from one that merely kept its template's
    // state.
    write("templates/UI/LBR.json", R"({"name": "LuckyBagRain", "active": false})");
    res.loadBuildOrder();
    world.setSceneSource(&res);
    world.provide<dl::PrefStore>(&prefs);
    world.provide<dl::Screen>(&screen);
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    world.loadSceneNow("privacy");
    world.createObject("ClientIdeMessage").addComponent<ClientIdeMessage>();
    host.sent.clear();
  }
  // The bridge pointer is set through a static call, while the bridge itself is a member of this
  // fixture. It is taken back here, before the members are destroyed, so the next test does not
  // meet a dangling pointer.
  void TearDown() override { ClientIdeSystem::UseBridge(nullptr); }
  void write(const std::string& rel, const std::string& text) { dir.write(rel, text); }
  // The object stays inactive while the component is added and its fields are set, and is
  // activated only then, so the component starts its work with the view already in place. The view
  // hangs under the Privacy object and goes when that object goes.
  JPrivacyPolicy& policy(bool withScaler) {
    dl::SceneObject& o = world.createObject("Privacy");
    o.setActive(false);
    auto& p = o.addComponent<JPrivacyPolicy>();
    p.view = &world.createObject("View", &o.transform());
    if (withScaler) p.canvasScaler = &o.addComponent<dl::CanvasScaler>();
    o.setActive(true);
    return p;
  }

  dl::test::TempDir dir;
  dl::World world;
  // Members are constructed in the order they are declared. The directory and the world have to
  // stand above this line because the resources are built from both.
  dl::Resources res{world, dir.path().string()};
  dl::PrefStore prefs{""};
  dl::Screen screen;
  dl::HostBridge bridge{world};
  RecordingHost host;
};

TEST_F(PrivacyTest, FirstFrameHidesThePromptFitsTheCanvasAndOpensTheGame) {
  // Each row holds a screen, then the expected match value and reference resolution. The wide
  // screen matches by 1 and the tall one by 0, and both references keep the screen's shape: 1024 /
  // 576 is the same 16:9 as 1280 / 720.
  const std::pair<dl::Screen, std::pair<float, dl::Vec2>> cases[] = {
      {{1280, 720, 1}, {1.0f, {1024, 576}}},
      {{720, 1280, 1}, {0.0f, {576, 1024}}},
  };
  for (const auto& [s, want] : cases) {
    // The round before ended in "start". Going back to "privacy" makes the scene check below prove
    // a new switch instead of reading the old result.
    world.loadSceneNow("privacy");
    screen = s;
    // The prompt and the canvas survive the switch, so they can be checked after it.
    dl::SceneObject& view = world.createObject("View");
    dl::SceneObject& canvas = world.createObject("Canvas");
    world.dontDestroyOnLoad(view);
    world.dontDestroyOnLoad(canvas);
    auto& scaler = canvas.addComponent<dl::CanvasScaler>();
    dl::SceneObject& o = world.createObject("Privacy");
    o.setActive(false);
    auto& p = o.addComponent<JPrivacyPolicy>();
    p.view = &view;
    p.canvasScaler = &scaler;
    o.setActive(true);
    world.tick(0.02);  // first frame: fit, hide, open the game (the switch ends the frame)
    EXPECT_FALSE(view.activeSelf());
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, want.first);
    EXPECT_EQ(scaler.referenceResolution, want.second);
    EXPECT_EQ(world.activeSceneName(), "start");
    // These two were marked to outlive scene changes, so the next round's loadSceneNow would leave
    // them behind. They are destroyed by hand, and one more frame runs before the next round.
    world.destroy(view);
    world.destroy(canvas);
    world.tick(0.02);
  }
}

TEST_F(PrivacyTest, PromptShowsUntilAgreedAndTheButtonsTalkToTheHost) {
  JPrivacyPolicy& p = policy(false);
  p.setEnabled(false);  // keep it from opening the game on its own
  // With the component disabled, the test calls its methods itself. No agreement is stored yet, so
  // the prompt has to stay up.
  p.showPPScene();
  EXPECT_TRUE(p.view->activeSelf());
  p.onExit();
  p.showPP();
  // The whole list is compared, so this checks the order too, and that showing the prompt sent
  // nothing to the host.
  EXPECT_EQ(host.sent,
            (std::vector<std::pair<std::string, std::string>>{{"ADShowQuit", ""}, {"YinSiZhengCe", ""}}));
  // Agreeing does two things: the answer is in the store as soon as the call returns, while the
  // scene is checked only after a frame has run.
  p.onEnter();
  EXPECT_EQ(prefs.getString("Agree to the privacy policy", ""), "Agreed");
  world.tick(0.02);
  EXPECT_EQ(world.activeSceneName(), "start");
}

TEST_F(PrivacyTest, AgreedPlayerGoesStraightIn) {
  // Key and value must be exactly what onEnter writes in the test above, or the player would count
  // as one who has not agreed.
  prefs.setString("Agree to the privacy policy", "Agreed");
  JPrivacyPolicy& p = policy(false);
  p.setEnabled(false);
  // The view is hidden first, so a showPPScene that wrongly opened the prompt would be noticed
  // below.
  p.view->setActive(false);
  p.showPPScene();
  EXPECT_FALSE(p.view->activeSelf()) << "no prompt for a player who agreed";
  world.tick(0.02);
  EXPECT_EQ(world.activeSceneName(), "start");
}

TEST_F(PrivacyTest, DetailsShowTheHostTextUnlessItHasNone) {
  dl::SceneObject& o = world.createObject("Details");
  auto& d = o.addComponent<JPPDetails>();
  d.View = &world.createObject("View", &o.transform());
  d.View->setActive(false);
  // The field's declared type is not dl::Text, which is why the check further down casts it. That
  // cast is valid because a dl::Text is what gets stored here.
  d.contetText = &d.View->addComponent<dl::Text>();
  d.show();
  // A reply of "-1" stands for no text, and the view stays closed. A second show() then asks
  // again, so one empty answer does not block later ones.
  bridge.post({"ClientIdeMessage", "callYSVal", "-1"});
  world.tick(0.02);
  EXPECT_FALSE(d.View->activeSelf());
  d.show();
  EXPECT_EQ(host.sent.back().first, "YinSiZhengCeVal");
  bridge.post({"ClientIdeMessage", "callYSVal", "隐私政策 text"});
  world.tick(0.02);
  EXPECT_TRUE(d.View->activeSelf());
  EXPECT_EQ(static_cast<dl::Text*>(d.contetText)->text, "隐私政策 text");
  d.hide();
  EXPECT_FALSE(d.View->activeSelf());
}

TEST_F(PrivacyTest, PushedOperationsOpenTheirTemplates) {
  dl::log::clearTail();
  dl::SceneObject& o = world.createObject("Operate");
  o.addComponent<JOperateFunction>();
  bridge.post({"ClientIdeMessage", "callAcceptOperate", "Lucky bag rain"});
  // Both messages are handled in the same frame. The unknown operation is logged like the first
  // but builds nothing, which is why the child count below stays at 1.
  bridge.post({"ClientIdeMessage", "callAcceptOperate", "Something else"});
  world.tick(0.02);
  EXPECT_TRUE(dl::log::contains("接收到类型Lucky bag rain,请求显示"));
  EXPECT_TRUE(dl::log::contains("福袋雨事件处理"));
  ASSERT_EQ(o.transform().childCount(), 1);
  EXPECT_TRUE(o.transform().child(0)->object().activeSelf()) << "made active even if the template is not";
  EXPECT_TRUE(dl::log::contains("接收到类型Something else,请求显示"));
}

}  // namespace
}  // namespace game
