// Panels on the persistent canvas: one live panel per class, their opening and closing on the
// right clocks, the button entrance and the host's safe-area inset.
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/HostBridge.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ButtonAnime.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestSupport.h"

namespace game {

// Two panels that count their first-frame steps; `marker` shows whether template values came back.
class TestPanel : public BasePanel {
  DL_COMPONENT(TestPanel)
 public:
  int marker = 0;
  int inits = 0;
  void Init() override { ++inits; }
};

// A second class beside TestPanel, needed to check stacking order and that calls for one class
// leave the other alone. Its template sets no entrance flag, so it also covers buttons without the
// entrance.
class OtherPanel : public BasePanel {
  DL_COMPONENT(OtherPanel)
 public:
  int inits = 0;
  void Init() override { ++inits; }
};

// Has a template whose root carries another panel class.
class StrayPanel : public BasePanel {
  DL_COMPONENT(StrayPanel)
 public:
  void Init() override {}
};

// Never has a template.
class MissingPanel : public BasePanel {
  DL_COMPONENT(MissingPanel)
 public:
  void Init() override {}
};

// Registering the field lets a template set it. TestPanel's template gives 7 while the class
// default is 0, so a 7 proves that the values were read from the template.
DL_REGISTER_COMPONENT(TestPanel, BasePanel) {
  t.field("marker", &TestPanel::marker);
}
DL_REGISTER_COMPONENT(OtherPanel, BasePanel) {}
DL_REGISTER_COMPONENT(StrayPanel, BasePanel) {}
DL_REGISTER_COMPONENT(MissingPanel, BasePanel) {}

namespace {

using dl::test::RecordingHost;

// A full-screen panel with a stretched form holding two buttons.
std::string panelJson(const std::string& rootName, const std::string& type, const std::string& fields) {
  // Anchors in opposite corners with no size delta make a rectangle fill its parent; the root and
  // the form both use this.
  const std::string stretch =
      R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}})";
  // The form and the buttons are named by paths that start at the root, so rootName is repeated in
  // each. The extra fields are spliced in straight after the button list, so a non-empty text must
  // begin with a comma. Button B gets a scale of 2 to show whether the template scale is kept or
  // dropped.
  return R"({"name": ")" + rootName + R"(", "components": [)" + stretch + R"(, {"type": ")" + type +
         R"(", "fields": {"formTransForm": ")" + rootName + R"(/Form", "buttons": [")" + rootName +
         R"(/Form/A", ")" + rootName + R"(/Form/B"])" + fields + R"(}}],
      "children": [{"name": "Form", "components": [)" +
         stretch + R"(], "children": [{"name": "A"}, {"name": "B", "scale": [2, 2, 2]}]}]})";
}

// Gives each test a temporary asset folder, a world that loads from it, and a recording host
// behind the bridge. Tests show, hide or drop panels through UIManager, tick the world by hand and
// read the result from panelDic, the canvas children, the log and the panel itself. Opening runs
// on unscaled time while the end of a close waits for scaled time, so many tests set the time
// scale before they tick.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    // The log outlives a test, and many checks here search it, so it starts out empty.
    dl::log::clearTail();
    std::filesystem::create_directories(dir.path() / "templates/UI");
    // The canvas template is the game's own; the panel templates are written below to suit the
    // tests.
    std::filesystem::copy_file(std::filesystem::path(DUSTLINE_ASSET_DIR) / "templates/UI/Canvas.json",
                               dir.path() / "templates/UI/Canvas.json");
    write("templates/UI/TestPanel.json",
          panelJson("TestPanel", "TestPanel", R"(, "marker": 7, "OpenButtnAnime": true, "fadeTime": 0.5)"));
    write("templates/UI/OtherPanel.json", panelJson("OtherPanel", "OtherPanel", ""));
    // The root carries OtherPanel on purpose, so the template is found but a StrayPanel is not on
    // it.
    write("templates/UI/StrayPanel.json", panelJson("StrayPanel", "OtherPanel", ""));
    write("scenes/first.json", R"({"objects": [{"name": "FirstThing"}]})");
    write("scenes/second.json", R"({"objects": [{"name": "SecondThing"}]})");
    world.setSceneSource(&res);
    ASSERT_TRUE(world.loadSceneNow("first"));
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    world.createObject("ClientIdeMessage").addComponent<ClientIdeMessage>();
    // Comes after the templates, the bridge and the message object are in place, because creating
    // a panel loads a template and sends a request to the host.
    UIManager::UseWorld(&world);
    host.sent.clear();
  }
  // Both holders are static and point at members of this fixture, so they are cleared before those
  // members are destroyed.
  void TearDown() override {
    UIManager::UseWorld(nullptr);
    ClientIdeSystem::UseBridge(nullptr);
  }
  void write(const std::string& rel, const std::string& text) { dir.write(rel, text); }
  // Fixed steps, with a tolerance against rounding in the sum: 0.6 seconds is 30 ticks.
  void run(double seconds, double step = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += step) world.tick(step);
  }
  // Plays the host's part: posts a safe size to the message object and gives it one frame to reach
  // the panel that asked.
  void answerChannel(int safeSize) {
    bridge.post({"ClientIdeMessage", "callChannel", R"({"safeSize": )" + std::to_string(safeSize) + "}"});
    world.tick(0.02);
  }
  // Usable only while a world is set, since Instance() returns null without one.
  UIManager& ui() { return *UIManager::Instance(); }
  static float scaleOf(const dl::RectTransform* r) { return r->object().transform().localScale().x; }

  // Declared first so that it is destroyed last; the resources below are built on its path.
  dl::test::TempDir dir;
  dl::World world;
  dl::Resources res{world, dir.path().string()};
  dl::Tweens tweens{world};
  dl::HostBridge bridge{world};
  RecordingHost host;
};

TEST_F(PanelTest, NoManagerWithoutAWorld) {
  UIManager::UseWorld(nullptr);
  EXPECT_EQ(UIManager::Instance(), nullptr);
}

TEST_F(PanelTest, CanvasComesFromItsTemplateAndSurvivesSceneLoads) {
  UIManager& m = ui();
  ASSERT_NE(m.canvasTrans, nullptr);
  dl::SceneObject& canvas = m.canvasTrans->object();
  EXPECT_EQ(canvas.name(), "PanelCanvas") << "not the match HUD's \"Canvas\"";
  ASSERT_NE(canvas.getComponent<dl::Canvas>(), nullptr);
  EXPECT_GT(canvas.getComponent<dl::Canvas>()->sortOrder, 0) << "drawn over the match HUD";
  TestPanel* panel = m.ShowPanel<TestPanel>();
  ASSERT_NE(panel, nullptr);
  run(0.1);

  world.loadScene("second");
  // loadScene, unlike loadSceneNow, leaves the switch to the coming frames, so two ticks pass
  // before the new scene is checked.
  world.tick(0.02);
  world.tick(0.02);
  ASSERT_EQ(world.activeSceneName(), "second");
  EXPECT_EQ(world.find("FirstThing"), nullptr);
  EXPECT_EQ(UIManager::Instance(), &m);
  EXPECT_EQ(m.canvasTrans, &canvas.transform());
  EXPECT_TRUE(canvas.activeInHierarchy());
  EXPECT_EQ(m.GetPanel<TestPanel>(), panel) << "live panels live on the canvas";
  // Still 1, so the panel was carried over as it was and not rebuilt or started again.
  EXPECT_EQ(panel->inits, 1);
}

TEST_F(PanelTest, TwoShowsGiveOneInstanceBroughtToTheFront) {
  TestPanel* first = ui().ShowPanel<TestPanel>();
  ASSERT_NE(first, nullptr);
  OtherPanel* other = ui().ShowPanel<OtherPanel>();
  ASSERT_NE(other, nullptr);
  run(0.5);
  // The last child lies in front, so back() is the panel on top.
  EXPECT_EQ(ui().canvasTrans->children().back(), &other->transform());

  TestPanel* again = ui().ShowPanel<TestPanel>();
  EXPECT_EQ(again, first);
  EXPECT_EQ(ui().panelDic.size(), 2u);
  // Counted on the canvas as well as in the dictionary, so a duplicate that the manager had lost
  // track of would show.
  EXPECT_EQ(ui().canvasTrans->childCount(), 2);
  EXPECT_EQ(ui().canvasTrans->children().back(), &first->transform());
  EXPECT_FLOAT_EQ(first->panelCanvasGroup->alpha, 0.0f) << "the opening animation plays again";
  run(0.5);
  EXPECT_FLOAT_EQ(first->panelCanvasGroup->alpha, 1.0f);
  EXPECT_EQ(first->inits, 1) << "the first-frame step runs once per instance";
}

TEST_F(PanelTest, GetCreatesHiddenAndTheNextShowRunsInitOnTheFollowingFrame) {
  TestPanel* got = ui().GetPanel<TestPanel>();
  ASSERT_NE(got, nullptr);
  EXPECT_FALSE(got->object().activeSelf());
  EXPECT_EQ(host.commands(), std::vector<std::string>{"onChannelInfo"}) << "created active, then hidden";
  EXPECT_EQ(ui().canvasTrans->children().back(), &got->transform());
  run(0.5);
  // Half a second of frames passes without Init, because an inactive panel gets no first frame.
  EXPECT_EQ(got->inits, 0);
  EXPECT_EQ(ui().GetPanel<TestPanel>(), got);

  TestPanel* shown = ui().ShowPanel<TestPanel>();
  EXPECT_EQ(shown, got);
  EXPECT_TRUE(shown->object().activeInHierarchy());
  // Showing activates the panel but does not call Init itself; that waits for the tick below.
  EXPECT_EQ(shown->inits, 0);
  world.tick(0.02);
  EXPECT_EQ(shown->inits, 1);
}

TEST_F(PanelTest, HideThenShowAfterTheCloseGivesAFreshInstance) {
  TestPanel* first = ui().ShowPanel<TestPanel>();
  ASSERT_NE(first, nullptr);
  run(0.5);
  // A value that differs from the template's 7, so a reused instance would be recognised by its
  // 99.
  first->marker = 99;
  dl::Ref<TestPanel> old(first);
  ui().HidePanel<TestPanel>();
  EXPECT_TRUE(first->closing());
  run(0.3);
  EXPECT_TRUE(old) << "still closing";
  EXPECT_EQ(ui().panelDic.count("TestPanel"), 1u);
  // The two waits bracket the end of the close: at 0.3 seconds it is still running, at 0.6 it is
  // over. The template's fadeTime of 0.5 lies between them.
  run(0.3);
  EXPECT_TRUE(dl::log::contains("删除面板"));
  EXPECT_FALSE(old);
  EXPECT_TRUE(ui().panelDic.empty());

  TestPanel* fresh = ui().ShowPanel<TestPanel>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->marker, 7);
  world.tick(0.02);
  EXPECT_EQ(fresh->inits, 1);
}

// A panel that goes with its scene: gone at once, also in the middle of its close.
TEST_F(PanelTest, DropDestroysAtOnceAndTheNextShowMakesAFreshInstance) {
  for (bool closingFirst : {false, true}) {
    SCOPED_TRACE(closingFirst ? "while closing" : "while open");
    // Cleared in each round, because the check further down needs the line of a finished close to
    // be absent.
    dl::log::clearTail();
    TestPanel* first = ui().ShowPanel<TestPanel>();
    ASSERT_NE(first, nullptr);
    run(0.5);
    first->marker = 99;
    dl::Ref<TestPanel> old(first);
    if (closingFirst) ui().HidePanel<TestPanel>();
    ui().DropPanel<TestPanel>();
    EXPECT_EQ(ui().panelDic.count("TestPanel"), 0u) << "forgotten at once";
    // Shown in the same frame as the drop, while the old object still exists, so the manager has
    // to make a new one instead of finding the old.
    TestPanel* fresh = ui().ShowPanel<TestPanel>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->marker, 7);
    world.tick(0.02);
    EXPECT_FALSE(old) << "destroyed at the end of the frame";
    // Longer than a whole close, so a callback left over from the old panel would have fired by
    // now and removed the new entry.
    run(1.0);
    EXPECT_FALSE(dl::log::contains("删除面板")) << "no close ran to its end";
    EXPECT_EQ(ui().GetPanel<TestPanel>(), fresh) << "the old close did not take the new panel";
    EXPECT_TRUE(fresh->object().activeInHierarchy());
    // Clears the panel for the next round, and the tick carries out the destruction.
    ui().DropPanel<TestPanel>();
    world.tick(0.02);
  }
  ui().DropPanel<OtherPanel>();  // not live: nothing
  EXPECT_TRUE(ui().panelDic.empty());
}

// The libraries below the panels (the player's death, spawners) reach them by class name.
TEST_F(PanelTest, RequestsByClassNameShareTheTypedPanels) {
  // The request by name creates the panel, and the typed call then has to find that same one under
  // the same key.
  requestShowPanel(world, "TestPanel");
  TestPanel* typed = ui().ShowPanel<TestPanel>();
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(ui().panelDic.size(), 1u) << "the request and the typed call name one panel";
  dl::Ref<TestPanel> ref(typed);
  requestHidePanel(world, "TestPanel");
  EXPECT_TRUE(typed->closing());
  run(1.0);
  EXPECT_FALSE(ref);

  // A template whose root holds another class is refused, as the typed call refuses it.
  requestShowPanel(world, "StrayPanel");
  EXPECT_TRUE(ui().panelDic.empty());
  // No class of this name exists here either; the request ends at the missing template with a log
  // line and leaves no entry.
  requestShowPanel(world, "NoSuchPanel");
  EXPECT_TRUE(dl::log::contains("UIManager: no panel template 'UI/NoSuchPanel'"));

  UIManager::UseWorld(nullptr);
  dl::World bare;
  requestShowPanel(bare, "TestPanel");  // no panel layer: nothing happens
}

TEST_F(PanelTest, HidingAPanelThatIsNotLiveDoesNothing) {
  ui().ShowPanel<OtherPanel>();
  ui().HidePanel<TestPanel>();
  run(1.0);
  EXPECT_FALSE(dl::log::contains("删除面板"));
  EXPECT_EQ(ui().panelDic.size(), 1u);
}

TEST_F(PanelTest, OpeningIgnoresTheTimeScaleAndEndsAtFullSize) {
  world.setTimeScale(0.0);
  TestPanel* panel = ui().ShowPanel<TestPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->formTransForm, nullptr);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 0.0f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0.0f);
  // The opening overshoots, dips below full size and then settles. A new peak resets the dip, so
  // the small scales on the way up do not count: 0.5, 1.5, 0.8, 1.0 gives a peak of 1.5 and a dip
  // of 0.8.
  float peak = 0.0f;
  float dipAfterPeak = 10.0f;
  // Twenty ticks are 0.4 seconds, within which the whole opening has to finish.
  for (int i = 0; i < 20; ++i) {
    world.tick(0.02);
    const float s = scaleOf(panel->formTransForm);
    if (s > peak) {
      peak = s;
      dipAfterPeak = 10.0f;
    }
    dipAfterPeak = std::min(dipAfterPeak, s);
  }
  EXPECT_GT(peak, 1.4f);
  EXPECT_LT(dipAfterPeak, 0.9f);
  EXPECT_NEAR(scaleOf(panel->formTransForm), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f);
  // There are two groups: canvasGroup fades the form, the first child, and panelCanvasGroup fades
  // the root with everything in it.
  EXPECT_EQ(panel->object().transform().child(0)->object().getComponent<dl::CanvasGroup>(),
            panel->canvasGroup);
  EXPECT_EQ(panel->object().getComponent<dl::CanvasGroup>(), panel->panelCanvasGroup);
}

TEST_F(PanelTest, CloseCompletesOnlyOnTheScaledClock) {
  TestPanel* panel = ui().ShowPanel<TestPanel>();
  ASSERT_NE(panel, nullptr);
  run(0.5);
  dl::Ref<TestPanel> ref(panel);
  int calls = 0;
  world.setTimeScale(0.0);
  // Calls the panel's own close directly, past the manager, so the counter shows exactly when the
  // callback runs.
  panel->HidePanel([&] { ++calls; });
  run(3.0);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(panel->object().activeSelf());
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f) << "the fades wait for time to run";
  // The slide and shrink ignore the time scale.
  EXPECT_NEAR(panel->formTransForm->object().transform().localPosition().y, -1100.0f, 1e-3f);
  EXPECT_NEAR(scaleOf(panel->formTransForm), 0.0f, 1e-4f);

  world.setTimeScale(1.0);
  // The three paused seconds count for nothing, so the fades begin here: 0.4 seconds falls short
  // of the fadeTime of 0.5, and 0.2 more passes it.
  run(0.4);
  EXPECT_EQ(calls, 0);
  run(0.2);
  // Exactly one call: the callback is neither lost during the pause nor repeated by the fades that
  // end together.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(panel->object().activeSelf());
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 0.0f);
}

TEST_F(PanelTest, ManagerForgetsAPanelClosedWhilePausedOnlyAfterTimeRuns) {
  ASSERT_NE(ui().ShowPanel<TestPanel>(), nullptr);
  run(0.5);
  world.setTimeScale(0.0);
  ui().HidePanel<TestPanel>();
  run(2.0);
  // The manager drops its entry when the close completes, so the panel stays listed for as long as
  // time stands still.
  EXPECT_EQ(ui().panelDic.count("TestPanel"), 1u);
  world.setTimeScale(1.0);
  run(0.6);
  EXPECT_TRUE(ui().panelDic.empty());
}

TEST_F(PanelTest, ShowingAgainWhileClosingKeepsThePanel) {
  TestPanel* panel = ui().ShowPanel<TestPanel>();
  run(0.5);
  ui().HidePanel<TestPanel>();
  // Stops partway, with the form already sliding and shrinking but the close not yet complete.
  run(0.2);
  EXPECT_EQ(ui().ShowPanel<TestPanel>(), panel);
  EXPECT_FALSE(panel->closing());
  // Runs well past the point where the close would have ended, so one that was not cancelled would
  // have taken the panel away by now.
  run(1.0);
  EXPECT_FALSE(dl::log::contains("删除面板"));
  EXPECT_EQ(ui().GetPanel<TestPanel>(), panel);
  EXPECT_TRUE(panel->object().activeInHierarchy());
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
  EXPECT_NEAR(scaleOf(panel->formTransForm), 1.0f, 1e-4f);
  // The close slides the form downwards, so showing it again has to undo the position as well as
  // the scale and the fade.
  EXPECT_NEAR(panel->formTransForm->object().transform().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(PanelTest, APanelDestroyedFromOutsideIsMadeAgain) {
  TestPanel* panel = ui().ShowPanel<TestPanel>();
  // Destroyed behind the manager's back: the dictionary still holds the entry, and the object
  // itself lasts until the frame ends. The manager may not hand it out again.
  world.destroy(panel->object());
  TestPanel* again = ui().ShowPanel<TestPanel>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, panel);
  world.tick(0.02);
  // Checked after the tick, when the old object is really gone, to show that its end did not
  // remove the new entry.
  EXPECT_EQ(ui().GetPanel<TestPanel>(), again);
}

struct UnmadeCase {
  const char* name;
  // Returns the base class so that calls for different panel classes fit into one table; the typed
  // pointers convert on return.
  std::function<BasePanel*(UIManager&)> ask;
  const char* logLine;
};

TEST_F(PanelTest, APanelThatCannotBeMadeIsNullAndLogged) {
  const std::vector<UnmadeCase> cases = {
      {"show without template", [](UIManager& m) { return m.ShowPanel<MissingPanel>(); },
       "UIManager: no panel template 'UI/MissingPanel'"},
      {"get without template", [](UIManager& m) { return m.GetPanel<MissingPanel>(); },
       "UIManager: no panel template 'UI/MissingPanel'"},
      {"show, root lacks the class", [](UIManager& m) { return m.ShowPanel<StrayPanel>(); },
       "UIManager: template 'UI/StrayPanel' has no StrayPanel on its root"},
      {"get, root lacks the class", [](UIManager& m) { return m.GetPanel<StrayPanel>(); },
       "UIManager: template 'UI/StrayPanel' has no StrayPanel on its root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dl::log::clearTail();
    EXPECT_EQ(c.ask(ui()), nullptr);
    EXPECT_TRUE(dl::log::contains(c.logLine));
    // An instance that lacks the class is destroyed at the end of the frame, so the tick comes
    // before the children are counted.
    world.tick(0.02);
    EXPECT_TRUE(ui().panelDic.empty());
    EXPECT_EQ(ui().canvasTrans->childCount(), 0) << "a half-made panel is taken away";
    // Hiding a class that could not be made must pass quietly, with no entry to work on.
    ui().HidePanel<MissingPanel>();
  }
}

TEST_F(PanelTest, MissingCanvasTemplateGivesABareCanvas) {
  // The canvas was already made in SetUp, so the manager is let go and set up again once the
  // template is missing.
  UIManager::UseWorld(nullptr);
  std::filesystem::remove(dir.path() / "templates/UI/Canvas.json");
  // Without this, a template that is already loaded could be used although its file has been
  // removed.
  res.clearTemplates();
  UIManager::UseWorld(&world);
  ASSERT_NE(UIManager::Instance(), nullptr);
  EXPECT_TRUE(dl::log::contains("UIManager: no template 'UI/Canvas'; using a bare canvas"));
  EXPECT_NE(ui().canvasTrans->object().getComponent<dl::Canvas>(), nullptr);
  EXPECT_NE(ui().ShowPanel<OtherPanel>(), nullptr);
}

struct EntranceCase {
  const char* name;
  bool paused;
};

TEST_F(PanelTest, ButtonsPopInOnTheFirstFrameAndThenGetThePressAnimation) {
  for (const EntranceCase c : {EntranceCase{"running", false}, EntranceCase{"time stopped", true}}) {
    SCOPED_TRACE(c.name);
    world.setTimeScale(c.paused ? 0.0 : 1.0);
    TestPanel* panel = ui().ShowPanel<TestPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->buttons.size(), 2u);
    // The entrance begins on the panel's first frame, not when it is shown, so one tick is needed
    // before the scales are read.
    world.tick(0.02);
    for (dl::SceneObject* b : panel->buttons) {
      EXPECT_LT(b->transform().localScale().x, 0.5f) << "starts from nothing, template scale dropped";
      // The press animation takes the scale it finds as its resting size. Added during the
      // entrance, it could take a half-grown button for the normal one.
      EXPECT_EQ(b->getComponent<ButtonAnime>(), nullptr);
    }
    run(0.6);
    for (dl::SceneObject* b : panel->buttons) {
      // Both buttons end at 1, including B, whose template scale is 2: the entrance sets its own
      // target.
      EXPECT_NEAR(b->transform().localScale().x, 1.0f, 1e-4f);
      EXPECT_NE(b->getComponent<ButtonAnime>(), nullptr);
    }
    // The entrance works with time stopped but a close does not finish, so time has to run before
    // the panel is hidden for the next case.
    world.setTimeScale(1.0);
    ui().HidePanel<TestPanel>();
    run(0.6);
  }
}

TEST_F(PanelTest, WithoutTheEntranceFlagButtonsKeepTheirTemplateScale) {
  OtherPanel* panel = ui().ShowPanel<OtherPanel>();
  ASSERT_NE(panel, nullptr);
  // Well beyond the length of an entrance, so one that started by mistake would have changed B's
  // scale of 2.
  run(1.5);
  EXPECT_FLOAT_EQ(panel->buttons[0]->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(panel->buttons[1]->transform().localScale().x, 2.0f);
  EXPECT_EQ(panel->buttons[0]->getComponent<ButtonAnime>(), nullptr);
}

struct InsetCase {
  const char* name;
  bool portrait;
  int safeSize;
  dl::Vec2 offsetMin, offsetMax;
  int hight, width;
};

TEST_F(PanelTest, SafeAreaAnswerInsetsTheForm) {
  // In landscape both sides move inwards by the safe size, 44 and -44, and the value is stored in
  // width. In portrait it is stored in hight instead, and the other member stays 0.
  const std::vector<InsetCase> cases = {
      {"landscape", false, 44, {44, 0}, {-44, 0}, 0, 44},
      {"portrait", true, 60, {0, 0}, {0, 60}, 60, 0},
      {"landscape, no inset", false, 0, {0, 0}, {0, 0}, 0, 0},
      {"portrait, no inset", true, 0, {0, 0}, {0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    TestPanel* panel = ui().ShowPanel<TestPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(host.commands(), std::vector<std::string>{"onChannelInfo"});
    // Set after the request has gone out but before the answer: the orientation counts when the
    // answer arrives.
    panel->IsPortrait = c.portrait;
    // Stand-ins that the answer must replace.
    panel->formTransForm->setOffsetMin({7, 7});
    // With a safe size of 0 the offsets still have to be written, or these values would remain.
    panel->formTransForm->setOffsetMax({-7, -7});
    panel->hight = panel->width = 0;
    answerChannel(c.safeSize);
    EXPECT_EQ(panel->formTransForm->offsetMin, c.offsetMin);
    EXPECT_EQ(panel->formTransForm->offsetMax, c.offsetMax);
    EXPECT_EQ(panel->hight, c.hight);
    EXPECT_EQ(panel->width, c.width);
    ui().HidePanel<TestPanel>();
    // The close has to finish so that the next case gets a new instance, which sends a request of
    // its own.
    run(0.6);
  }
}

TEST_F(PanelTest, ASafeAreaAnswerForAPanelAlreadyGoneIsHarmless) {
  ASSERT_NE(ui().ShowPanel<TestPanel>(), nullptr);
  // Hidden before any answer was posted, so the panel's request is still open when the panel is
  // destroyed.
  ui().HidePanel<TestPanel>();
  run(0.6);
  ASSERT_TRUE(ui().panelDic.empty());
  answerChannel(30);
  // The new panel makes its own request, and the answer that follows must reach it even though the
  // earlier one found its panel gone.
  OtherPanel* next = ui().ShowPanel<OtherPanel>();
  answerChannel(30);
  EXPECT_EQ(next->width, 30) << "the second answer goes to the live panel";
}

}  // namespace
}  // namespace game
