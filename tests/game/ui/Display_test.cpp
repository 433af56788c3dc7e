// The display screen over the hub: reached from the settings and pause panels, each row going
// through the drawing cvars (render scale, its automatic mode, vsync, the frame cap) so the value
// is stored under the engine's keys and applied at once; the automatic mode taking the scale row
// over; the defaults; and what the store holds for the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/EngineCommands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/base/LanguageManager.h"
#include "game/ui/DisplayPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Plays the display screen through the console commands a tester could type: taps go to paths
// under this card and labels are read back as text. After a tap the tests compare up to four
// places that must agree: the label, the cvar, the renderer and a second store read from the disk
// file. The fixture runs over the hub, and its opening helper has to come before a tap on the
// card. The last test builds its own match, since it needs the pause panel. The language is a
// static that outlives each test, so it is put back after every one.
const std::string kCard = "PanelCanvas/DisplayPanel/Form/Card";

class DisplayTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, which matters because the helpers below
  // dereference what they look up in the world without checking it.
  void SetUp() override { ASSERT_TRUE(m.loaded()); }
  // Runs even when an assertion ended the test early, so a test that stopped in Chinese does not
  // change the texts the next one reads.
  void TearDown() override { LanguageManager::mLanguage = Language::English; }

  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }
  dl::Renderer& renderer() { return *w().service<dl::Renderer>(); }
  // The name has to be a registered cvar, as the result is dereferenced directly.
  dl::Cvar& cvar(const char* name) { return *w().service<dl::Console>()->findCvar(name); }
  // What a restarted game reads: only what reached the disk.
  dl::PrefStore reopened() { return dl::PrefStore(prefs().path()); }

  // The display screen, opened from the hub's settings panel as a player does.
  DisplayPanel& openFromSettings() {
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_EQ(m.run("tap PanelCanvas/MainPanel/Form/settingBtn"), "");
    m.seconds(0.5);
    EXPECT_EQ(m.run("tap PanelCanvas/SettingPanel/Form/Card/displayBtn"), "");
    m.seconds(0.5);
    return *ui().GetPanel<DisplayPanel>();
  }
  // An empty reply means the tap went through. The ASSERT leaves this helper but not the calling
  // test, which is marked failed and carries on with its next line.
  void tap(const std::string& path) { ASSERT_EQ(m.run("tap " + kCard + "/" + path), "") << path; }
  std::string shown(const std::string& path) { return m.run("text " + kCard + "/" + path); }
  dl::Button& button(const std::string& path) {
    return *w().findByPath(kCard + "/" + path, true)->getComponent<dl::Button>();
  }
  // Counts the button clip in the whole play log, so a test that wants its own taps alone clears
  // the log after opening the screen.
  int buttonSounds() {
    int n = 0;
    for (const dl::PlayRecord& r : w().service<dl::AudioSystem>()->playLog())
      n += r.clip == "Sounds/Button" ? 1 : 0;
    return n;
  }

  test::MatchFixture m{"menu"};
};

TEST_F(DisplayTest, TheSettingsPanelOpensTheScreenInBothLanguages) {
  struct Case {
    Language lang;
    const char* title;
    const char* scaleCaption;
    const char* vsync;
    const char* cap;
  };
  // The cap column is also the label expected for the automatic scale, because both rows start at
  // off.
  const Case cases[] = {
      {Language::English, "Display", "Render scale (3D view)", "On", "Off"},
      {Language::Chinese, "画面设置", "画面比例（3D 画面）", "开", "关"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    LanguageManager::mLanguage = c.lang;
    DisplayPanel& p = openFromSettings();
    EXPECT_TRUE(p.object().activeSelf());
    EXPECT_EQ(shown("Header/Title"), c.title);
    EXPECT_EQ(shown("Values/RenderScale/Caption"), c.scaleCaption);
    EXPECT_EQ(shown("Values/RenderScale/Value"), "100%");
    EXPECT_EQ(shown("Values/AutoScale/Toggle/Label"), c.cap);
    EXPECT_EQ(shown("Values/Vsync/Toggle/Label"), c.vsync);
    EXPECT_EQ(shown("Values/FrameCap/Toggle/Label"), c.cap);
    EXPECT_EQ(shown("Message"), "");
    tap("closeBtn");
    m.seconds(1.0);
    EXPECT_EQ(m.run("find PanelCanvas/DisplayPanel"), "missing");
    EXPECT_EQ(m.run("find PanelCanvas/SettingPanel"), "active") << "closing hands the settings panel back";
    // The settings panel is open again after the close, so it is dropped to start the next
    // language from the hub with newly opened panels.
    ui().DropPanel<SettingPanel>();
    m.frames(1);
  }
}

TEST_F(DisplayTest, TheScaleRowStepsByFivePercentAndStopsAtAQuarterAndAtFull) {
  openFromSettings();
  struct Case {
    const char* button;
    int taps;
    float scale;
    const char* text;
  };
  // The cases run on one open screen and each starts where the last ended: 1.0 down one step is
  // 0.95, fourteen more take off 0.70 and give 0.25, one up is 0.30, and fourteen up add 0.70 to
  // reach 1.0. Reordering them changes the expected values.
  const Case cases[] = {
      {"Plus", 1, 1.0f, "100%"},                                // already full: cannot pass 1
      {"Minus", 1, 0.95f, "95%"}, {"Minus", 14, 0.25f, "25%"},  // exactly a quarter after fifteen steps
      {"Minus", 2, 0.25f, "25%"},                               // and no lower
      {"Plus", 1, 0.3f, "30%"},   {"Plus", 14, 1.0f, "100%"},  {"Plus", 1, 1.0f, "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.taps));
    for (int i = 0; i < c.taps; ++i) tap("Values/RenderScale/" + std::string(c.button));
    EXPECT_EQ(shown("Values/RenderScale/Value"), c.text);
    EXPECT_FLOAT_EQ(cvar("r_scale").getFloat(), c.scale);
    EXPECT_FLOAT_EQ(renderer().renderScale(), c.scale) << "applied to the 3D view at once";
    // Read as the game starts: an untouched scale is not stored and reads as full.
    EXPECT_FLOAT_EQ(reopened().getFloat(dl::kPrefRenderScale, 1.0f), c.scale) << "on disk at once";
  }
  EXPECT_EQ(shown("Message"), "Render scale: 100%");
}

TEST_F(DisplayTest, SteppingFromAScaleTypedOffTheGridLandsOnTheGrid) {
  struct Case {
    float from;
    int direction;
    float to;
  };
  // With a step of 0.05, 0.33 lies between 6 and 7 steps, so down gives 0.30 and up 0.35, less
  // than a full step either way. A value already on the grid, such as 0.5, moves a whole step, and
  // 0.25 and 1.0 are held by the limits.
  const Case cases[] = {
      {0.33f, -1, 0.30f}, {0.33f, +1, 0.35f}, {0.27f, -1, 0.25f}, {0.98f, +1, 1.0f},
      {0.25f, -1, 0.25f}, {1.0f, +1, 1.0f},   {0.5f, -1, 0.45f},  {0.5f, +1, 0.55f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.direction));
    EXPECT_FLOAT_EQ(DisplayPanel::SteppedScale(c.from, 0.05f, c.direction, 0.25f, 1.0f), c.to);
  }
  // Through the screen: a scale typed at the console steps onto the grid.
  ASSERT_EQ(m.run("r_scale 0.33"), "");
  openFromSettings();
  EXPECT_EQ(shown("Values/RenderScale/Value"), "33%");
  tap("Values/RenderScale/Minus");
  EXPECT_FLOAT_EQ(cvar("r_scale").getFloat(), 0.3f);
}

TEST_F(DisplayTest, TheFrameCapCyclesThroughItsStepsAndWrapsToOff) {
  openFromSettings();
  // Starts from the default 0, shown as Off. The second 30 proves that the cycle goes on after
  // wrapping, and leaves the cap the message check below expects.
  const struct {
    int cap;
    const char* text;
  } cycle[] = {{30, "30 FPS"},   {60, "60 FPS"}, {90, "90 FPS"}, {120, "120 FPS"},
               {144, "144 FPS"}, {0, "Off"},     {30, "30 FPS"}};
  for (const auto& c : cycle) {
    SCOPED_TRACE(c.text);
    tap("Values/FrameCap/Toggle");
    EXPECT_EQ(cvar("max_fps").getInt(), c.cap);
    // The fallback of -1 tells a stored 0, which means no cap, from a key that was never written.
    EXPECT_EQ(reopened().getInt(dl::kPrefMaxFps, -1), c.cap);
    EXPECT_EQ(shown("Values/FrameCap/Toggle/Label"), c.text);
  }
  EXPECT_EQ(shown("Message"), "Frame cap: 30 FPS");
  // A cap typed at the console goes on to the next larger step; one above the last wraps.
  const std::vector<int> caps = {0, 30, 60, 90, 120, 144};
  // The first step above 75 is 90; nothing is above 500, so the first entry, 0, comes next.
  EXPECT_EQ(DisplayPanel::NextCapOf(75, caps), 90);
  EXPECT_EQ(DisplayPanel::NextCapOf(500, caps), 0);
  // The screen is still open with its last step at 30. Going on to 90 and not 60 shows that the
  // tap starts from the cvar's present value, not from a step the panel remembers.
  ASSERT_EQ(m.run("max_fps 75"), "");
  tap("Values/FrameCap/Toggle");
  EXPECT_EQ(cvar("max_fps").getInt(), 90);
}

TEST_F(DisplayTest, VsyncTogglesItsCvarAndKey) {
  openFromSettings();
  tap("Values/Vsync/Toggle");
  EXPECT_FALSE(cvar("vsync").getBool());
  EXPECT_EQ(reopened().getInt(dl::kPrefVsync, -1), 0);
  EXPECT_EQ(shown("Values/Vsync/Toggle/Label"), "Off");
  EXPECT_EQ(shown("Message"), "Vsync: Off");
  tap("Values/Vsync/Toggle");
  EXPECT_TRUE(cvar("vsync").getBool());
  EXPECT_EQ(reopened().getInt(dl::kPrefVsync, -1), 1);
  EXPECT_EQ(shown("Values/Vsync/Toggle/Label"), "On");
}

TEST_F(DisplayTest, AutomaticScaleShowsTheScaleInEffectAndDimsTheRow) {
  openFromSettings();
  tap("Values/RenderScale/Minus");
  tap("Values/RenderScale/Minus");
  // Two steps down from full. The hand-set 0.9 is the mark for the rest of the test: automatic
  // scaling must go below it without overwriting it.
  ASSERT_FLOAT_EQ(cvar("r_scale").getFloat(), 0.9f);
  tap("Values/AutoScale/Toggle");
  EXPECT_TRUE(cvar("r_scale_auto").getBool());
  EXPECT_TRUE(renderer().autoRenderScale());
  EXPECT_EQ(reopened().getInt(dl::kPrefRenderScaleAuto, -1), 1);
  EXPECT_EQ(shown("Values/AutoScale/Toggle/Label"), "On");
  EXPECT_EQ(shown("Message"), "Automatic scale is on: it follows the frame time");
  EXPECT_FALSE(button("Values/RenderScale/Minus").interactable);
  EXPECT_FALSE(button("Values/RenderScale/Plus").interactable);
  EXPECT_EQ(button("Values/RenderScale/Minus").state(), dl::Selectable::State::Disabled) << "drawn dimmed";

  // The row's buttons do nothing now: the hand-set scale stays.
  tap("Values/RenderScale/Minus");
  // A tap on a disabled button still gets the empty reply, so the unchanged cvar and stored value
  // are what prove that nothing happened.
  tap("Values/RenderScale/Plus");
  EXPECT_FLOAT_EQ(cvar("r_scale").getFloat(), 0.9f);
  EXPECT_FLOAT_EQ(reopened().getFloat(dl::kPrefRenderScale), 0.9f);

  // Slow frames make the governor lower the scale; the row follows what is drawn, not r_scale.
  for (int i = 0; i < 70 && renderer().effectiveRenderScale() >= 0.9f - 1e-4f; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m.frames(1);
  }
  // One more frame lets the row's text catch up with the scale that ended the loop.
  m.frames(1);
  // Fails here if the loop ran out of passes without a drop, since the comparisons below would
  // then show nothing.
  ASSERT_LT(renderer().effectiveRenderScale(), 0.9f - 1e-4f);
  // How far the scale falls depends on timing, so the expected text is made from the value in
  // effect and not written out.
  EXPECT_EQ(shown("Values/RenderScale/Value"), DisplayPanel::ScaleText(renderer().effectiveRenderScale()));
  EXPECT_FLOAT_EQ(cvar("r_scale").getFloat(), 0.9f);

  // Off again: the row is the player's, showing the hand-set scale.
  tap("Values/AutoScale/Toggle");
  EXPECT_FALSE(renderer().autoRenderScale());
  EXPECT_EQ(reopened().getInt(dl::kPrefRenderScaleAuto, -1), 0);
  EXPECT_TRUE(button("Values/RenderScale/Minus").interactable);
  EXPECT_EQ(shown("Values/RenderScale/Value"), "90%");
  EXPECT_EQ(shown("Message"), "Automatic scale is off");
}

TEST_F(DisplayTest, DefaultsPutEveryRowBackAndEveryButtonSounds) {
  openFromSettings();
  // Opening the screen took taps of its own, which must not count below.
  w().service<dl::AudioSystem>()->clearPlayLog();
  // Moves every row off its default so that the reset has something to undo: scale 0.95, automatic
  // on, vsync off, and the cap from 0 through 30 to 60.
  const char* taps[] = {"Values/RenderScale/Minus", "Values/AutoScale/Toggle", "Values/Vsync/Toggle",
                        "Values/FrameCap/Toggle", "Values/FrameCap/Toggle"};
  for (const char* t : taps) tap(t);
  EXPECT_EQ(buttonSounds(), 5);
  ASSERT_TRUE(cvar("r_scale_auto").getBool());
  tap("defaultsBtn");
  EXPECT_EQ(buttonSounds(), 6);
  EXPECT_FLOAT_EQ(cvar("r_scale").getFloat(), 1.0f);
  EXPECT_FALSE(cvar("r_scale_auto").getBool());
  EXPECT_TRUE(cvar("vsync").getBool());
  EXPECT_EQ(cvar("max_fps").getInt(), 0);
  EXPECT_FALSE(renderer().autoRenderScale());
  EXPECT_FLOAT_EQ(renderer().effectiveRenderScale(), 1.0f);
  const dl::PrefStore store = reopened();
  EXPECT_FLOAT_EQ(store.getFloat(dl::kPrefRenderScale), 1.0f);
  EXPECT_EQ(store.getInt(dl::kPrefRenderScaleAuto, -1), 0);
  EXPECT_EQ(store.getInt(dl::kPrefVsync, -1), 1);
  EXPECT_EQ(store.getInt(dl::kPrefMaxFps, -1), 0);
  EXPECT_EQ(shown("Values/RenderScale/Value"), "100%");
  EXPECT_EQ(shown("Values/AutoScale/Toggle/Label"), "Off");
  EXPECT_EQ(shown("Values/Vsync/Toggle/Label"), "On");
  EXPECT_EQ(shown("Values/FrameCap/Toggle/Label"), "Off");
  EXPECT_EQ(shown("Message"), "Back to the defaults");
  EXPECT_TRUE(button("Values/RenderScale/Plus").interactable);
  tap("closeBtn");
  // Five row taps, the defaults button and now the close button make seven.
  EXPECT_EQ(buttonSounds(), 7);
}

TEST_F(DisplayTest, MessagesAreWrittenInChinese) {
  LanguageManager::mLanguage = Language::Chinese;
  openFromSettings();
  struct Case {
    const char* button;
    const char* message;
  };
  // The scale row comes before the automatic mode, which would disable its buttons and leave no
  // message for the step.
  const Case cases[] = {
      {"Values/RenderScale/Minus", "画面比例：95%"},
      {"Values/Vsync/Toggle", "垂直同步：关"},
      {"Values/FrameCap/Toggle", "帧率上限：30 FPS"},
      {"Values/AutoScale/Toggle", "自动缩放已开启：画面比例随帧时间变化"},
      {"defaultsBtn", "已恢复默认设置"},
  };
  for (const Case& c : cases) {
    tap(c.button);
    EXPECT_EQ(shown("Message"), c.message) << c.button;
  }
}

}  // namespace
}  // namespace game

// The pause panel's way in, over a stopped match: the screen opens and closing it at once leaves
// the pause panel usable.
namespace game {
namespace {

// Stands outside the fixture class because that one loads the hub, while the pause panel needs a
// running match.
TEST(DisplayPause, ThePausePanelOpensTheScreenOverAStoppedMatch) {
  test::MatchFixture m{"scene01a"};
  ASSERT_TRUE(m.loaded());
  ASSERT_EQ(m.run("tap PanelCanvas/GamePanel/Form/pauseBtn"), "");
  m.seconds(0.5);
  ASSERT_EQ(m.world().time().timeScale, 0.0);
  ASSERT_EQ(m.run("tap PanelCanvas/PausePanel/Form/Card/DisplayBtn"), "");
  // Counts frames rather than seconds, as game time stands still while paused.
  m.frames(30);
  ASSERT_NE(UIManager::Instance()->panelDic.count("DisplayPanel"), 0u);
  ASSERT_EQ(m.run("tap " + kCard + "/Values/FrameCap/Toggle"), "");
  // The cvar's name without a value prints its present setting.
  EXPECT_EQ(m.run("max_fps"), "max_fps = 30") << "changes apply while paused too";
  ASSERT_EQ(m.run("tap " + kCard + "/closeBtn"), "");
  m.frames(1);
  EXPECT_EQ(UIManager::Instance()->panelDic.count("DisplayPanel"), 0u) << "gone at once at time scale 0";
  EXPECT_EQ(m.run("tap PanelCanvas/PausePanel/Form/Card/ResumeBtn"), "") << "nothing left covering it";
  m.seconds(0.6);
  EXPECT_EQ(m.world().time().timeScale, 1.0);
}

}  // namespace
}  // namespace game
