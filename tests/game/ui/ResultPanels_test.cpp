// The result and pause panels over the first map, driven by mouse clicks on their buttons: time
// stops while they are open and runs again on every way out, another go costs one stamina point,
// and each panel plays its sounds and calls its ad placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/MatchOutcome.h"
#include "game/economy/BrawnManager.h"
#include "game/rewards/BrawnPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/LostPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinPanel.h"
#include "tests/support/MatchFixture.h"

namespace game {

// Stands in for a spawner: counts the pause and continue messages it is sent.
class SpawnerProbe : public dl::Behaviour {
  DL_COMPONENT(SpawnerProbe)
 public:
  int pauses = 0;
  int continues = 0;
  void pauseEvent() { ++pauses; }
  void continueEvent() { ++continues; }
};

// The pause and resume path reaches the probe by these message names; under another name the
// counters would stay at 0.
DL_REGISTER_COMPONENT(SpawnerProbe, dl::Behaviour) {
  t.message("pauseEvent", &SpawnerProbe::pauseEvent);
  t.message("continueEvent", &SpawnerProbe::continueEvent);
}

namespace {

enum class Kind { Win, Lost, Pause };

// The names are also the keys of panelDic, so live() can look a panel up by the result.
const char* nameOf(Kind k) {
  switch (k) {
    case Kind::Win:
      return "WinPanel";
    case Kind::Lost:
      return "LostPanel";
    case Kind::Pause:
      return "PausePanel";
  }
  return "";
}

// Each test plays on a freshly built match: it opens a panel, clicks a button through the pointer
// queue, and then compares the host commands, the play log, the preferences, the scene name and
// the time scale. The play log and the host commands pile up between steps, so a test empties both
// just before the step it wants to measure.
class ResultPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps gtest from running the test body, so the accessors below can
    // count on a loaded map.
    ASSERT_TRUE(m.loaded());
    // The result is dropped on purpose: asking empties the list of commands sent while the match
    // started.
    sent();
    audio().clearPlayLog();
  }

  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& store() { return BrawnManager::Instance(); }
  dl::AudioSystem& audio() { return *m.world().service<dl::AudioSystem>(); }
  dl::PrefStore& prefs() { return *m.world().service<dl::PrefStore>(); }
  double timeScale() { return m.world().time().timeScale; }

  // The live panel of that class, without making one.
  BasePanel* live(const std::string& name) {
    auto it = ui().panelDic.find(name);
    // The dictionary can hold an entry whose panel has gone, so an empty reference counts as not
    // live.
    if (it == ui().panelDic.end() || !it->second) return nullptr;
    BasePanel* p = it->second.get();
    // A panel marked for destruction still exists until the frame ends; treating it as gone lets a
    // test check straight after the call.
    return p->object().destroyRequested() ? nullptr : p;
  }
  // Looks up by the registered type name. The cast gives null both for a missing panel and for one
  // of another class.
  template <typename T>
  T* live() {
    return dynamic_cast<T*>(live(T::staticType().name));
  }

  // Counts exact clip paths since the log was last cleared.
  int played(const std::string& clip) {
    int n = 0;
    for (const dl::PlayRecord& r : audio().playLog()) n += r.clip == clip ? 1 : 0;
    return n;
  }
  // The host commands sent since last asked, one "COMMAND ARGUMENT" each.
  std::vector<std::string> sent() {
    std::vector<std::string> lines;
    // An empty reply gives an empty list, not a list with one empty line.
    std::istringstream in(m.run("host sent"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Compares whole lines, so "TestADShowNative 108" does not pass for "ADShowNative 108", and a
  // command must match together with its argument.
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // A left-mouse click in the middle of the button, as the pointer delivers it.
  void click(dl::Button* button) {
    // A fatal check in a helper leaves only the helper: the test is marked failed but carries on
    // after the call.
    ASSERT_NE(button, nullptr);
    // Read at the moment of the click, so the button is hit where layout has put it by then.
    const dl::Vec2 at = button->object().getComponent<dl::RectTransform>()->rect().center();
    auto* queue = m.world().service<dl::PlatformEventQueue>();
    queue->push(dl::PointerInput{dl::PointerInput::kMousePointerId, dl::PointerPhase::Began, at});
    // The press gets a frame of its own, so it has been handled before the release at the same
    // point arrives.
    m.frames(1);
    queue->push(dl::PointerInput{dl::PointerInput::kMousePointerId, dl::PointerPhase::Ended, at});
    m.frames(1);
  }

  // Looked up again on each call, because entering the map afresh replaces the player and a stored
  // reference would dangle.
  CNController& player() { return *m.world().find("Player")->getComponent<CNController>(); }
  // The overlay must be live when this is called, which holds while a match is on screen.
  GamePanel& overlay() { return *live<GamePanel>(); }

  // Opens the panel as the match would, and lets its first frame and opening run.
  BasePanel* open(Kind k) {
    switch (k) {
      case Kind::Win:
        ui().ShowPanel<WinPanel>();
        break;
      case Kind::Lost:
        // Damage this large kills the player, and the death itself opens the panel, so this case
        // also covers that link.
        player().PlayerDamage(100000);
        break;
      case Kind::Pause:
        click(overlay().pauseBtn);
        break;
    }
    // Game time is stopped by now, but the opening ignores the time scale, so a second of frames
    // finishes it.
    m.seconds(1.0);
    // Null when the panel did not open; the callers check for that.
    return live(nameOf(k));
  }
  // Each panel class has its own button member, so the casts find out which one was passed. A null
  // panel fails all three and gives nullptr, which click() reports.
  dl::Button* restartOf(BasePanel* p) {
    if (auto* w = dynamic_cast<WinPanel*>(p)) return w->restartBtn;
    if (auto* l = dynamic_cast<LostPanel*>(p)) return l->restartBtn;
    if (auto* s = dynamic_cast<PausePanel*>(p)) return s->restartBtn;
    return nullptr;
  }
  dl::Button* homeOf(BasePanel* p) {
    if (auto* w = dynamic_cast<WinPanel*>(p)) return w->homeBtn;
    if (auto* l = dynamic_cast<LostPanel*>(p)) return l->homeBtn;
    if (auto* s = dynamic_cast<PausePanel*>(p)) return s->homeBtn;
    return nullptr;
  }

  // The loading bar of a transit scene, from the host's (empty) picture to the switch.
  void throughBar() {
    ASSERT_EQ(m.run("host reply callImgArr 2_QZT_"), "");
    // Has to outlast the filling of the bar, as the callers expect the next scene right after this
    // call.
    m.seconds(3.4);
  }

  // gtest builds a new fixture for each test, so each one starts with the map loaded anew.
  test::MatchFixture m{"scene01a"};
};

TEST_F(ResultPanelTest, ThePlayersDeathOpensTheLostPanelOnceAndStopsTime) {
  player().PlayerDamage(100000);
  // One frame is enough: the panel, the stopped clock and the sound are all expected at once.
  m.frames(1);
  LostPanel* lost = live<LostPanel>();
  ASSERT_NE(lost, nullptr);
  EXPECT_TRUE(lost->object().activeInHierarchy());
  EXPECT_EQ(timeScale(), 0.0);
  EXPECT_EQ(played("Sounds/Lost"), 1);
  // Kept in a variable because two lines are checked, and a second call would return only newer
  // commands.
  const std::vector<std::string> host = sent();
  EXPECT_TRUE(has(host, "TestADShowNative 104")) << "the lost placement";
  EXPECT_TRUE(has(host, "onReqOperate 4"));

  // It opens fully although time stands still.
  const double gameTime = m.world().time().time;
  m.seconds(1.0);
  EXPECT_EQ(m.world().time().time, gameTime) << "the match stands still";
  EXPECT_FLOAT_EQ(lost->formTransForm->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(lost->panelCanvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(lost->restartBtn->transform().localScale().x, 1.0f) << "the buttons popped in";

  // No second death, no second panel.
  player().PlayerDamage(500);
  m.frames(2);
  EXPECT_EQ(live<LostPanel>(), lost);
  EXPECT_EQ(played("Sounds/Lost"), 1);
  // The list was emptied by the earlier call, so a match here could come only from the second hit.
  EXPECT_FALSE(has(sent(), "onReqOperate 4"));
}

TEST_F(ResultPanelTest, WinningTheHighestUnlockedLevelUnlocksOneMore) {
  struct Case {
    int tempLevelId, levels, expected;
  };
  // An id at or above the stored count raises the count by one, not to the id plus one: 3 of 3
  // gives 4, 2 of 4 stays at 4, and 5 of 4 gives 5.
  for (const Case c : {Case{3, 3, 4}, Case{2, 4, 4}, Case{5, 4, 5}}) {
    store().SetLevels(c.levels);
    // Both values are set before the panel is shown, since the unlocking happens within its first
    // frame.
    store().tempLevelId = c.tempLevelId;
    audio().clearPlayLog();
    ui().ShowPanel<WinPanel>();
    m.frames(1);
    EXPECT_EQ(store().Levels(), c.expected) << "level " << c.tempLevelId << " of " << c.levels;
    // The fallback 0 matches none of the expected values, so a key that was never written fails
    // here.
    EXPECT_EQ(prefs().getInt("TestLevels", 0), c.expected) << "saved";
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_EQ(played("Sounds/Win"), 1);
    const std::vector<std::string> host = sent();
    EXPECT_TRUE(has(host, "TestADShowNative 103")) << "the win placement";
    EXPECT_TRUE(has(host, "onReqOperate 3"));
    ui().HidePanel<WinPanel>();
    // The panel stopped time and a close finishes only on the scaled clock, so without this line
    // it would still be live after the wait.
    m.world().setTimeScale(1.0);
    m.seconds(0.6);
    // The next case needs a new instance, because the first-frame step runs once per instance.
    ASSERT_EQ(live<WinPanel>(), nullptr);
    EXPECT_TRUE(has(sent(), "ADShowNative 108")) << "closing calls the in-game placement";
  }
}

// Restart on each panel with one stamina point and with none: the point is the boundary.
TEST_F(ResultPanelTest, RestartSpendsTheLastPointAndNeverGoesBelowNothing) {
  for (Kind kind : {Kind::Win, Kind::Lost, Kind::Pause}) {
    for (int brawns : {1, 0}) {
      SCOPED_TRACE(std::string(nameOf(kind)) + " with " + std::to_string(brawns));
      // The outcome is static and outlives a scene, so each round has to begin it again.
      MatchOutcome::begin();
      store().SetBrawns(brawns);
      // Blanked so that the later check for "scene01a" cannot pass on a value left by the round
      // before.
      prefs().setString("LevelSceneName", "");
      BasePanel* panel = open(kind);
      ASSERT_NE(panel, nullptr);
      ASSERT_EQ(timeScale(), 0.0);
      // Kept only to compare addresses later; the overlay may be destroyed by then, so it is not
      // dereferenced.
      GamePanel* overlayBefore = live<GamePanel>();
      // A Ref turns empty when its object is destroyed, which is how the checks below tell a
      // reloaded map from one that went on.
      dl::Ref<dl::SceneObject> oldPlayer(m.world().find("Player"));
      sent();
      audio().clearPlayLog();

      click(restartOf(panel));
      EXPECT_EQ(timeScale(), 1.0) << "time runs again either way";
      EXPECT_EQ(played("Sounds/Button"), 1);
      if (brawns == 0) {
        EXPECT_EQ(store().Brawns(), 0) << "nothing to spend";
        EXPECT_TRUE(oldPlayer) << "the same match goes on";
        EXPECT_EQ(live(nameOf(kind)), panel) << "the panel stays open";
        // Leave the panel the way home, for the next case.
        click(homeOf(panel));
        // Going home ends in the menu, so the map is loaded directly afterwards to give the next
        // case a match.
        throughBar();
        ASSERT_TRUE(m.world().loadSceneNow("scene01a"));
        m.frames(2);
        continue;
      }
      EXPECT_EQ(store().Brawns(), 0);
      // The fallback is -1 because 0 is the expected value; a missing key must not look like a
      // saved zero.
      EXPECT_EQ(prefs().getInt("TestBrawns", -1), 0) << "saved";
      EXPECT_EQ(prefs().getString("LevelSceneName", ""), "scene01a");
      EXPECT_TRUE(has(sent(), "ADShowNative 108"));
      // Through the transit scene and its loading bar.
      EXPECT_EQ(m.world().activeSceneName(), "LoadScene");
      throughBar();
      EXPECT_FALSE(oldPlayer) << "the map was entered afresh";
      EXPECT_EQ(m.world().activeSceneName(), "scene01a");
      ASSERT_NE(m.world().find("Player"), nullptr);
      EXPECT_EQ(player().hp, player().HP);
      // The panel sits on a canvas that survives scene loads, so its close may still be running
      // when the new match starts. Time runs again, so 0.6 seconds completes it.
      m.seconds(0.6);
      EXPECT_EQ(live(nameOf(kind)), nullptr) << "closed over the new match";
      ASSERT_NE(live<GamePanel>(), nullptr) << "the new match has its overlay";
      EXPECT_NE(live<GamePanel>(), overlayBefore) << "a fresh one";
      EXPECT_TRUE(live<GamePanel>()->object().activeInHierarchy());
      EXPECT_EQ(MatchOutcome::result, MatchResult::Running) << "the new match is undecided";
    }
  }
}

TEST_F(ResultPanelTest, HomeFromEveryPanelEndsInTheMenuWithTimeRunning) {
  for (Kind kind : {Kind::Win, Kind::Lost, Kind::Pause}) {
    SCOPED_TRACE(nameOf(kind));
    MatchOutcome::begin();
    // More than one point, so that a wrongly charged trip home would show as 3.
    store().SetBrawns(4);
    BasePanel* panel = open(kind);
    ASSERT_NE(panel, nullptr);
    sent();
    audio().clearPlayLog();
    click(homeOf(panel));
    // The click's own two frames already reach the transit scene; the menu follows after the bar.
    EXPECT_EQ(m.world().activeSceneName(), "LoadHomeScene");
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_EQ(store().Brawns(), 4) << "going home is free";
    EXPECT_EQ(played("Sounds/Button"), 1);
    EXPECT_TRUE(has(sent(), "ADShowNative 106")) << "the home placement";
    throughBar();
    EXPECT_EQ(m.world().activeSceneName(), "menu");
    m.seconds(0.6);
    // The lookup by name creates nothing, whereas GetPanel would make the very panels that are
    // meant to be absent.
    for (const char* name : {"WinPanel", "LostPanel", "PausePanel", "GamePanel", "LoadPanel"})
      EXPECT_EQ(live(name), nullptr) << name;
    ASSERT_TRUE(m.world().loadSceneNow("scene01a"));
    m.frames(2);
  }
}

TEST_F(ResultPanelTest, NextGoesToTheLevelScreenOnAFreshMatchStateForOneStaminaPoint) {
  // Without stamina first: time runs, the in-game placement is called, and nothing else happens.
  store().SetBrawns(0);
  store().tempLevelId = 2;
  // open() returns the base class, and the cast is needed to reach nextBtn. The same panel is
  // clicked again further down, after stamina has been added.
  WinPanel* broke = dynamic_cast<WinPanel*>(open(Kind::Win));
  ASSERT_NE(broke, nullptr);
  // An arbitrary score that a reset would wipe to 0, so it shows whether the match state was
  // touched.
  Static::score = 20;
  sent();
  click(broke->nextBtn);
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_TRUE(has(sent(), "ADShowNative 108"));
  EXPECT_EQ(store().tempLevelId, 2);
  EXPECT_EQ(Static::score, 20) << "the match state is kept";
  EXPECT_EQ(live<WinPanel>(), broke);
  EXPECT_EQ(m.world().activeSceneName(), "scene01a");
  ASSERT_NE(live<BrawnPanel>(), nullptr) << "the stamina panel offers more";
  // Shown last, this panel lies in front of the win panel and could take the next click. The
  // refused click set time running, so the close completes in the wait.
  UIManager::Instance()->HidePanel<BrawnPanel>();
  m.seconds(0.6);

  // With the last point: spent, the next level id, a fresh match state, and the level screen
  // behind the loading bar.
  store().SetBrawns(1);
  // What the won mission left: the level raised, a score, spent ammunition and grenades.
  Static::level = 3;
  Static::score = 750;
  Static::numGrenade = 0;
  Static::bullet[0] = 7;
  // The first click already set time running; stopping it again makes the check after the next
  // click prove that this click restarts it.
  m.world().setTimeScale(0.0);
  click(broke->nextBtn);
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_EQ(store().Brawns(), 0);
  EXPECT_EQ(store().tempLevelId, 3);
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(Static::score, 0);
  EXPECT_EQ(Static::numGrenade, 3);
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(Static::bullet, (std::array<int, 6>{100, 50, 50, 60, 50, 5}));
  // Either outcome is accepted: the overlay is destroyed, or it is still live but switched off.
  EXPECT_TRUE(!live<GamePanel>() || !live<GamePanel>()->object().activeSelf()) << "the overlay goes";
  EXPECT_NE(live<LoadPanel>(), nullptr);
  // Long enough for the win panel to close, while the bar still waits for the host's picture and
  // the scene stays as it was.
  m.seconds(0.6);
  EXPECT_EQ(live<WinPanel>(), nullptr);
  EXPECT_EQ(m.world().activeSceneName(), "scene01a") << "the bar is not full yet";
  throughBar();
  EXPECT_EQ(m.world().activeSceneName(), "selectlevel");
}

TEST_F(ResultPanelTest, TheOverlaysPauseButtonStopsTheMatchAndResumeLetsItGo) {
  // The map holds the spawner's object; the probe listens on it.
  dl::SceneObject* spawnerObject = m.world().find("SpawEnemyMission");
  // The pause message goes to an object of this name, so one is made if the map has none, and the
  // probe then sits on it.
  if (!spawnerObject) spawnerObject = &m.world().createObject("SpawEnemyMission");
  SpawnerProbe& spawner = spawnerObject->addComponent<SpawnerProbe>();
  GamePanel& game = overlay();
  ASSERT_TRUE(game.pauseBtn->object().activeInHierarchy()) << "the pause button is shown";
  audio().clearPlayLog();
  click(game.pauseBtn);
  PausePanel* pause = live<PausePanel>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(timeScale(), 0.0);
  EXPECT_EQ(spawner.pauses, 1) << "the mission clock counts wall-clock seconds";
  EXPECT_EQ(played("Sounds/Button"), 1);
  const std::vector<std::string> host = sent();
  EXPECT_TRUE(has(host, "ADShowNative 101"));
  EXPECT_TRUE(has(host, "TestADInterstitial"));
  EXPECT_EQ(prefs().getString("LevelSceneName", ""), "scene01a") << "stored on its first frame";

  // The backdrop takes the clicks meant for the overlay below it.
  dl::log::clearTail();
  // Two separate traces would give a leak away: Attack by its log line, and the pause button by
  // raising the counter to 2.
  click(game.Attack);
  click(game.pauseBtn);
  EXPECT_FALSE(dl::log::contains("This Knife"));
  EXPECT_EQ(spawner.pauses, 1);

  const double gameTime = m.world().time().time;
  const dl::Vec3 at = player().transform().position();
  m.seconds(2.0);
  EXPECT_EQ(m.world().time().time, gameTime);
  // Exact equality is meant: with time stopped the player may not move at all, not even by a
  // rounding step.
  EXPECT_EQ(player().transform().position(), at);
  EXPECT_FLOAT_EQ(pause->resumeBtn->transform().localScale().x, 1.0f) << "its buttons are there";

  audio().clearPlayLog();
  click(pause->resumeBtn);
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_EQ(spawner.continues, 1);
  EXPECT_EQ(played("Sounds/Button"), 1);
  EXPECT_TRUE(has(sent(), "ADShowNative 108"));
  EXPECT_EQ(m.world().activeSceneName(), "scene01a") << "the same match goes on";
  m.seconds(0.6);
  EXPECT_EQ(live<PausePanel>(), nullptr);
  EXPECT_EQ(live<GamePanel>(), &game);
  // Compared with the time noted during the pause, this shows that the clock itself advances and
  // not just that its scale was set.
  EXPECT_GT(m.world().time().time, gameTime);

  // Paused again, it is a fresh panel.
  click(game.pauseBtn);
  EXPECT_NE(live<PausePanel>(), nullptr);
  // The count is 2 and not more, so the clicks on the covered overlay did not arrive late either.
  EXPECT_EQ(spawner.pauses, 2);
}

TEST_F(ResultPanelTest, PauseWithoutASpawnerIsNoError) {
  dl::log::clearTail();
  click(overlay().pauseBtn);
  ASSERT_NE(live<PausePanel>(), nullptr);
  click(live<PausePanel>()->resumeBtn);
  // Pausing and resuming both send a message to the spawner's object. When nothing listens,
  // neither may leave a complaint in the last 200 log lines.
  for (const std::string& line : dl::log::tail(200))
    EXPECT_EQ(line.find("has no receiver"), std::string::npos) << line;
}

TEST_F(ResultPanelTest, TheOverlayHasNoHiddenPart) {
  std::vector<std::string> hidden;
  // Has to be a std::function, because the lambda calls itself through the name it is stored
  // under.
  std::function<void(dl::Transform&)> walk = [&](dl::Transform& t) {
    for (int i = 0; i < t.childCount(); ++i) {
      dl::Transform& c = *t.child(i);
      // Tests the object's own flag, so a hidden parent is listed once by name and does not drag
      // in children that are merely inactive through it.
      if (!c.object().activeSelf()) hidden.push_back(c.object().name());
      walk(c);
    }
  };
  walk(overlay().transform());
  // Comparing with an empty list, rather than testing for emptiness, prints the names of the
  // hidden parts on failure.
  EXPECT_EQ(hidden, std::vector<std::string>{});
}

}  // namespace
}  // namespace game
