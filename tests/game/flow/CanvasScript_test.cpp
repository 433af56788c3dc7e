// The screen layer's in-match canvas on the real match scenes: pause and continue reach the
// spawner of the mode, the aim switch is saved, and the two ways out of the match.
#include "game/flow/CanvasScript.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControlManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/base/Static.h"
#include "game/economy/PrefKeys.h"
#include "game/rules/SpawEnemy.h"
#include "game/rules/SpawEnemyMission.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Drives the canvas as a player would, by finding buttons by path and clicking them. Static and
// the stored preferences outlive a scene load, so a test can set them, enter a scene and check
// what the scene made of them.
class CanvasScriptTest : public ::testing::Test {
 protected:
  dl::World& w() { return m.world(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }
  // The flag includes inactive objects; without it the closed pause dialog could not be found.
  dl::SceneObject* at(const std::string& path) { return w().findByPath(path, true); }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
  // checks.
  void tap(const std::string& path) {
    dl::SceneObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    // A button that is hidden could not be pressed in play, so clicking it here would prove
    // nothing.
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->getComponent<dl::Button>()->click();
    m.frames(1);
  }
  dl::Toggle& toggle() { return *at("ScreenCanvas/Toggle")->getComponent<dl::Toggle>(); }
  // Without a touch control service nothing can be switched off, so the controls count as on.
  bool controlsOn() {
    auto* c = w().service<dl::TouchControlManager>();
    return !c || c->controlsEnabled();
  }
  void enter(const std::string& scene) {
    w().loadScene(scene);
    // Gives the new scene time to load and its scripts to start before anything is looked up in
    // it.
    m.frames(3);
    ASSERT_EQ(w().activeSceneName(), scene);
  }

  test::MatchFixture m{"scene01a"};
};

TEST_F(CanvasScriptTest, EveryMatchSceneHasTheCanvas) {
  for (const char* scene : {"scene01a", "scene02a", "scene03a", "scene01b", "scene02b", "scene03b",
                            "scene04b", "scene05b", "scene06b"}) {
    SCOPED_TRACE(scene);
    enter(scene);
    dl::SceneObject* canvas = at("ScreenCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->getComponent<CanvasScript>(), nullptr);
    EXPECT_FALSE(at("ScreenCanvas/PauseDlg")->activeSelf());
    EXPECT_NE(at("ScreenCanvas/Toggle")->getComponent<dl::Toggle>(), nullptr);
  }
}

// A lucky bag over the match stops time; the canvas's pause button, drawn above every panel,
// must not open its dialog there, whose continue would start time behind the bag.
TEST_F(CanvasScriptTest, PauseDoesNothingWhileAPanelHoldsTimeStill) {
  enter("scene01a");
  ASSERT_EQ(m.run("host push \"Random props\""), "");
  m.frames(3);
  // Has to hold before the tap: with time running, the pause button would rightly open its dialog
  // and the test would show nothing.
  ASSERT_EQ(w().time().timeScale, 0.0) << "the lucky bag stops time";
  tap("ScreenCanvas/Pause");
  EXPECT_FALSE(at("ScreenCanvas/PauseDlg")->activeSelf());
  EXPECT_EQ(w().time().timeScale, 0.0);
}

TEST_F(CanvasScriptTest, PauseAndContinueReachTheSpawnerOfTheMode) {
  struct Case {
    const char* scene;
    bool mission;
  };
  for (const Case& c : {Case{"scene01a", true}, Case{"scene02b", false}}) {
    SCOPED_TRACE(c.scene);
    // Set before the scene is entered, so that the mode is in place when its scripts start.
    Static::isMissionMode = c.mission;
    enter(c.scene);
    auto* mission = w().find("SpawEnemyMission")
                        ? w().find("SpawEnemyMission")->getComponent<SpawEnemyMission>()
                        : nullptr;
    auto* endless = w().find("SpawEnemy") ? w().find("SpawEnemy")->getComponent<SpawEnemy>() : nullptr;
    // The two spawners are unrelated types, and a conditional expression needs one common type,
    // hence the casts.
    ASSERT_NE(c.mission ? static_cast<void*>(mission) : static_cast<void*>(endless), nullptr);
    // Reads the flag afresh at each call and touches only the spawner of the current mode; the
    // other pointer may be null.
    auto paused = [&] { return c.mission ? mission->isPause : endless->isPause; };

    tap("ScreenCanvas/Pause");
    EXPECT_EQ(w().time().timeScale, 0.0);
    EXPECT_TRUE(at("ScreenCanvas/PauseDlg")->activeSelf());
    EXPECT_FALSE(controlsOn());
    EXPECT_TRUE(paused());

    tap("ScreenCanvas/PauseDlg/Panel/Continue");
    EXPECT_EQ(w().time().timeScale, 1.0);
    EXPECT_FALSE(at("ScreenCanvas/PauseDlg")->activeSelf());
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(paused());
  }
}

TEST_F(CanvasScriptTest, APausedMissionCountdownStandsStill) {
  Static::isMissionMode = true;
  enter("scene01a");
  auto* spawner = w().find("SpawEnemyMission")->getComponent<SpawEnemyMission>();
  // Lets the countdown get under way, so the value held through the pause is one that was really
  // running.
  m.seconds(3.0);
  tap("ScreenCanvas/Pause");
  const int left = spawner->timeCounter;
  // Moves the clock on by 40 s during the pause. rfind with position 0 tests for a prefix: only a
  // reply that begins with "error" fails.
  ASSERT_EQ(m.run("clock_advance 40").rfind("error", 0), std::string::npos);
  m.frames(30);
  tap("ScreenCanvas/PauseDlg/Panel/Continue");
  m.frames(2);
  // Compared after continuing, so time saved up during the pause and taken off in one go would
  // show as well.
  EXPECT_EQ(spawner->timeCounter, left);
}

TEST_F(CanvasScriptTest, AutofireIsOnOnAFreshInstallAndItsStateIsSaved) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool on;
  };
  const Case cases[] = {{"fresh install", -1, true},
                        {"stored off", 0, false},
                        {"stored on", 1, true},
                        {"anything but 1 is off", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().deleteKey(std::string(PrefKeys::kAutofire));
    if (c.stored >= 0) prefs().setInt(std::string(PrefKeys::kAutofire), c.stored);
    prefs().save();
    // Starts from the opposite of what is expected, so the check passes only if the scene really
    // reads the stored value.
    Static::autoFire = !c.on;
    enter("scene01b");
    EXPECT_EQ(Static::autoFire, c.on);
    EXPECT_EQ(toggle().isOn, c.on);
    // Showing the stored state writes nothing.
    EXPECT_EQ(prefs().hasKey(std::string(PrefKeys::kAutofire)), c.stored >= 0);
  }
  // The last case left it off. A click flips it and stores it; the next match starts with it.
  at("ScreenCanvas/Toggle")->getComponent<dl::Toggle>()->onPointerClick({});
  m.frames(1);
  EXPECT_TRUE(Static::autoFire);
  // The fallback of -1 is neither of the values written, so a missing key cannot pass for a stored
  // one.
  EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kAutofire), -1), 1);
  enter("scene02a");
  EXPECT_TRUE(Static::autoFire);
  EXPECT_TRUE(toggle().isOn);
  at("ScreenCanvas/Toggle")->getComponent<dl::Toggle>()->onPointerClick({});
  m.frames(1);
  EXPECT_FALSE(Static::autoFire);
  EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kAutofire), -1), 0);
  enter("scene03a");
  EXPECT_FALSE(Static::autoFire);
  EXPECT_FALSE(toggle().isOn);
}

TEST_F(CanvasScriptTest, BackToMenuRunsTimeAndGoesThroughTheLoadingScene) {
  enter("scene01a");
  tap("ScreenCanvas/Pause");
  ASSERT_EQ(w().time().timeScale, 0.0);
  Static::level = 4;
  tap("ScreenCanvas/PauseDlg/Panel/BackMenu");
  EXPECT_EQ(w().time().timeScale, 1.0);
  // Names the scene that the loading scene goes on to, so it must be set before that one starts.
  EXPECT_EQ(Static::sceneName, "menu");
  m.frames(1);
  EXPECT_EQ(w().activeSceneName(), "loading");
  m.frames(30);
  EXPECT_EQ(w().activeSceneName(), "menu");
}

TEST_F(CanvasScriptTest, NextMissionResetsTheMatchAndGoesToTheLevels) {
  enter("scene01a");
  // These three differ from their starting values, so each check further down proves a reset.
  Static::level = 3;
  Static::score = 250;
  Static::bullet[1] = 2;
  tap("ScreenCanvas/Pause");
  tap("ScreenCanvas/PauseDlg/Panel/NextMission");
  EXPECT_EQ(Static::sceneName, "selectlevel");
  // Left from a pause, time runs again: the level screen's bar waits on it.
  EXPECT_EQ(w().time().timeScale, 1.0);
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(Static::score, 0);
  EXPECT_EQ(Static::bullet, kInitialBullets);
  m.frames(1);
  EXPECT_EQ(w().activeSceneName(), "loading");
  m.frames(30);
  EXPECT_EQ(w().activeSceneName(), "selectlevel");
  // and a level can be chosen from it.
  w().findByPath("Canvas/Image/Panel/GameObject/Level1")->getComponent<dl::Button>()->click();
  m.frames(1);
  // Choosing a level asks the host for something, and the test answers in its place; the match
  // scene is only expected after the reply and the wait that follows.
  ASSERT_EQ(m.run("host reply callImgArr 2_QZT_"), "");
  m.seconds(3.5);
  EXPECT_EQ(w().activeSceneName(), Static::sceneMissionName);
}

}  // namespace
}  // namespace game
