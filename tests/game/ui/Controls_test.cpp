// The controls screen over the first map: reached from the settings and pause panels, each of its
// settings saved at once and applied to the running match (look speed per axis, inverted look,
// the camera's angle, the sticks' rescaled dead zone and size, the left-handed layout, the
// gamepad's look speed, the desktop keys with their swap on a clash), and read again by the next
// match from the store as a restarted game finds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/economy/PrefKeys.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/match/ControlSettings.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

const std::string kCard = "PanelCanvas/ControlsPanel/Form/Card";

float pitchOf(const dl::Quat& q) {
  return glm::degrees(std::asin((q * dl::kForward).y));
}
float yawOf(const dl::Quat& q) {
  const dl::Vec3 f = q * dl::kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    Static::sensitivity = 0.5f;
  }
  void TearDown() override { LanguageManager::mLanguage = Language::English; }

  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }
  CNController& player() { return *w().find("Player")->getComponent<CNController>(); }
  CNMouseLook& camLook() { return *player().transformCam->object().getComponent<CNMouseLook>(); }
  CNMouseLook& bodyLook() { return *player().getComponent<CNMouseLook>(); }
  dl::Camera& camera() { return *player().transformCam->object().getComponent<dl::Camera>(); }
  dl::Joystick& stick(const char* tag) { return *w().findWithTag(tag)->getComponent<dl::Joystick>(); }
  float pitch() { return pitchOf(player().transformCam->localRotation()); }
  float yaw() { return yawOf(player().transform().localRotation()); }

  // The controls screen, opened from the match overlay's settings panel as a player does.
  ControlsPanel& openFromSettings() {
    w().findByPath("PanelCanvas/GamePanel/Form/settingBtn", true)->setActive(true);
    m.frames(1);
    EXPECT_EQ(m.run("tap PanelCanvas/GamePanel/Form/settingBtn"), "");
    m.seconds(0.5);
    EXPECT_EQ(m.run("tap PanelCanvas/SettingPanel/Form/Card/controlsBtn"), "");
    m.seconds(0.5);
    return *ui().GetPanel<ControlsPanel>();
  }
  void tap(const std::string& path) { ASSERT_EQ(m.run("tap " + kCard + "/" + path), "") << path; }
  std::string shown(const std::string& path) { return m.run("text " + kCard + "/" + path); }
  void pressKey(const std::string& key) {
    auto* queue = w().service<dl::PlatformEventQueue>();
    queue->push(dl::KeyInput{key, true});
    m.frames(1);
    queue->push(dl::KeyInput{key, false});
    m.frames(1);
  }
  // Degrees the view turns in one frame with the look stick held at h, v.
  dl::Vec2 turnPerFrame(float h, float v) {
    stick("Shoot").hold({h, v});
    const float y0 = yaw();
    const float p0 = pitch();
    m.frames(1);
    stick("Shoot").releaseHold();
    const dl::Vec2 turn(yaw() - y0, pitch() - p0);
    m.frames(1);
    return turn;
  }
  void nextMatch() {
    ui().DropPanel<ControlsPanel>();
    ASSERT_TRUE(w().loadSceneNow("scene01a"));
    m.frames(2);
  }
  // What a restarted game reads: only what reached the disk.
  dl::PrefStore reopened() { return dl::PrefStore(prefs().path()); }

  test::MatchFixture m{"scene01a"};
};

TEST_F(ControlsTest, SettingsAndPausePanelsBothOpenTheControlsInBothLanguages) {
  for (const Language lang : {Language::English, Language::Chinese}) {
    SCOPED_TRACE(lang == Language::Chinese ? "zh" : "en");
    LanguageManager::mLanguage = lang;
    ControlsPanel& p = openFromSettings();
    EXPECT_TRUE(p.object().activeSelf());
    EXPECT_EQ(shown("Header/Title"), lang == Language::Chinese ? "操作设置" : "Controls");
    EXPECT_EQ(shown("Values/InvertY/Toggle/Label"), lang == Language::Chinese ? "关" : "Off");
    ui().DropPanel<ControlsPanel>();
    ui().DropPanel<SettingPanel>();
    m.frames(1);
  }
  LanguageManager::mLanguage = Language::English;

  // From the pause panel: time stands still, and closing the screen leaves the pause panel usable.
  ASSERT_EQ(m.run("tap PanelCanvas/GamePanel/Form/pauseBtn"), "");
  m.seconds(0.5);
  ASSERT_EQ(w().time().timeScale, 0.0);
  ASSERT_EQ(m.run("tap PanelCanvas/PausePanel/Form/Card/ControlsBtn"), "");
  m.frames(30);
  ASSERT_NE(ui().panelDic.count("ControlsPanel"), 0u);
  tap("Values/LookX/Plus");
  EXPECT_EQ(prefs().getFloat("ControlLookX"), 1.25f) << "changes save while paused too";
  tap("closeBtn");
  m.frames(1);
  EXPECT_EQ(ui().panelDic.count("ControlsPanel"), 0u) << "gone at once at time scale 0";
  EXPECT_EQ(m.run("tap PanelCanvas/PausePanel/Form/Card/ResumeBtn"), "") << "nothing left covering it";
  m.seconds(0.6);
  EXPECT_EQ(w().time().timeScale, 1.0);
}

TEST_F(ControlsTest, PerAxisSpeedsMultiplyTheLookSensitivityAndApplyAtOnce) {
  // At the defaults the look is what the sensitivity alone gives: 0.1 x 0.5 x 0.7 x 60 = 2.1.
  EXPECT_NEAR(turnPerFrame(1, 0).x, 2.1f, 1e-3f);
  EXPECT_NEAR(turnPerFrame(0, 1).y, 2.1f, 1e-3f);
  openFromSettings();
  struct Case {
    const char* button;
    int taps;
    float lookX, lookY;
    const char* xText;
    const char* yText;
  };
  const Case cases[] = {
      {"Values/LookX/Plus", 4, 2.0f, 1.0f, "2.00x", "1.00x"},
      {"Values/LookY/Minus", 2, 2.0f, 0.5f, "2.00x", "0.50x"},
      {"Values/LookY/Minus", 5, 2.0f, 0.25f, "2.00x", "0.25x"},  // held at the bottom of the range
      {"Values/LookX/Plus", 9, 3.0f, 0.25f, "3.00x", "0.25x"},   // and at the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.taps));
    for (int i = 0; i < c.taps; ++i) tap(c.button);
    EXPECT_EQ(shown("Values/LookX/Value"), c.xText);
    EXPECT_EQ(shown("Values/LookY/Value"), c.yText);
    EXPECT_EQ(prefs().getFloat("ControlLookX"), c.lookX);
    EXPECT_EQ(prefs().getFloat("ControlLookY"), c.lookY);
    EXPECT_NEAR(bodyLook().sensitivityX, 0.1f * 0.5f * 0.7f * c.lookX, 1e-6f);
    EXPECT_NEAR(camLook().sensitivityY, 0.1f * 0.5f * 0.7f * c.lookY, 1e-6f);
    EXPECT_NEAR(turnPerFrame(1, 0).x, 2.1f * c.lookX, 2e-3f);
    EXPECT_NEAR(turnPerFrame(0, 1).y, 2.1f * c.lookY, 2e-3f);
  }
  // The look sensitivity slider keeps its own key and still scales both axes.
  EXPECT_FALSE(prefs().hasKey("sensitivy"));
  Static::sensitivity = 1.0f;
  nextMatch();
  EXPECT_NEAR(bodyLook().sensitivityX, 0.1f * 1.0f * 0.7f * 3.0f, 1e-6f);
  EXPECT_NEAR(camLook().sensitivityY, 0.1f * 1.0f * 0.7f * 0.25f, 1e-6f);
}

TEST_F(ControlsTest, InvertedLookTurnsTheStickTheMouseAndTheGamepadRound) {
  openFromSettings();
  tap("Values/InvertY/Toggle");
  EXPECT_EQ(shown("Values/InvertY/Toggle/Label"), "On");
  EXPECT_EQ(prefs().getInt("ControlInvertY"), 1);
  EXPECT_NEAR(turnPerFrame(0, 1).y, -2.1f, 1e-3f) << "stick up looks down";
  EXPECT_NEAR(turnPerFrame(1, 0).x, 2.1f, 1e-3f) << "across is unchanged";
  // The mouse: 20 pixels up turn as far as a frame of a full stick, now downwards.
  auto* queue = w().service<dl::PlatformEventQueue>();
  const float p0 = pitch();
  queue->push(dl::MouseMotionInput{{0, 20}});
  m.frames(2);
  EXPECT_NEAR(pitch() - p0, -2.1f, 1e-3f);
  tap("Values/InvertY/Toggle");
  EXPECT_EQ(prefs().getInt("ControlInvertY"), 0);
  EXPECT_NEAR(turnPerFrame(0, 1).y, 2.1f, 1e-3f);
}

TEST_F(ControlsTest, GamepadLookSpeedScalesTheRightStickOnly) {
  openFromSettings();
  for (int i = 0; i < 4; ++i) tap("Values/GamepadLook/Plus");
  EXPECT_EQ(shown("Values/GamepadLook/Value"), "2.00x");
  auto* queue = w().service<dl::PlatformEventQueue>();
  const float y0 = yaw();
  queue->push(dl::GamepadAxisInput{static_cast<int>(dl::GamepadAxis::RightX), 1.0f});
  m.frames(1);
  queue->push(dl::GamepadAxisInput{static_cast<int>(dl::GamepadAxis::RightX), 0.0f});
  m.frames(3);
  // One frame of the held stick (2.1) and the added look input of the same frame, which counts
  // in the next step (2.1 more): twice a full stick.
  EXPECT_NEAR(yaw() - y0, 4.2f, 2e-3f);
  EXPECT_NEAR(turnPerFrame(1, 0).x, 2.1f, 1e-3f) << "the on-screen stick keeps its speed";
}

TEST_F(ControlsTest, FieldOfViewGoesToTheCameraAndTheLook) {
  EXPECT_EQ(camera().fieldOfView, 60.0f) << "nothing saved: the camera's own";
  ControlsPanel& p = openFromSettings();
  EXPECT_EQ(shown("Values/FieldOfView/Value"), "60");
  struct Case {
    const char* button;
    int taps;
    float fov;
  };
  for (const Case c :
       {Case{"Plus", 3, 75}, Case{"Minus", 1, 70}, Case{"Plus", 9, 90}, Case{"Minus", 20, 50}}) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.taps));
    for (int i = 0; i < c.taps; ++i) tap(std::string("Values/FieldOfView/") + c.button);
    EXPECT_EQ(camera().fieldOfView, c.fov);
    EXPECT_EQ(camLook().fieldOfView, c.fov);
    EXPECT_EQ(bodyLook().fieldOfView, c.fov);
    EXPECT_EQ(prefs().getFloat("ControlFieldOfView"), c.fov);
    EXPECT_NEAR(turnPerFrame(1, 0).x, 0.1f * 0.5f * 0.7f * c.fov, 2e-3f) << "degrees per unit of view";
  }
  EXPECT_EQ(p.settings().fieldOfView, 50.0f);
  nextMatch();
  EXPECT_EQ(camera().fieldOfView, 50.0f) << "the next match starts with it";
}

// A finger on the movement stick at a fraction of its radius from the centre, to the right.
float moveStickAt(test::MatchFixture& m, float fraction) {
  auto* rt = m.world().findWithTag("Move")->getComponent<dl::RectTransform>();
  const dl::Rect r = rt->rect();
  const dl::Vec2 c = r.center();
  auto* queue = m.world().service<dl::PlatformEventQueue>();
  queue->push(dl::PointerInput{7, dl::PointerPhase::Began, c});
  m.frames(1);
  queue->push(dl::PointerInput{7, dl::PointerPhase::Moved, c + dl::Vec2(fraction * r.width * 0.5f, 0)});
  m.frames(1);
  const float h = m.world().findWithTag("Move")->getComponent<dl::Joystick>()->horizontal();
  queue->push(dl::PointerInput{7, dl::PointerPhase::Ended, c});
  m.frames(2);
  return h;
}

TEST_F(ControlsTest, DeadZoneIsRescaledSoAPushJustPastItIsASmallMovement) {
  openFromSettings();
  for (int i = 0; i < 2; ++i) tap("Values/DeadZone/Plus");
  EXPECT_EQ(shown("Values/DeadZone/Value"), "20%");
  EXPECT_FLOAT_EQ(prefs().getFloat("ControlDeadZone"), 0.2f);
  ui().DropPanel<ControlsPanel>();
  ui().DropPanel<SettingPanel>();
  m.frames(1);
  for (const char* tag : {"Move", "Shoot"}) {
    EXPECT_FLOAT_EQ(stick(tag).deadZone, 0.2f) << tag;
    EXPECT_TRUE(stick(tag).rescaleDeadZone) << tag;
  }
  struct Case {
    const char* name;
    float push;  // of the radius
    float out;
  };
  const Case cases[] = {
      {"inside", 0.1f, 0.0f},         {"exactly at the zone", 0.2f, 0.0f},
      {"just past it", 0.24f, 0.05f}, {"half way", 0.6f, 0.5f},
      {"full", 1.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(moveStickAt(m, c.push), c.out, 2e-3f) << c.name;
}

dl::Rect rectAt(dl::World& w, const char* path) {
  dl::SceneObject* o = w.findByPath(path, true);
  EXPECT_NE(o, nullptr) << path;
  return o ? o->getComponent<dl::RectTransform>()->rect() : dl::Rect{};
}

TEST_F(ControlsTest, LeftHandedLayoutMirrorsEveryStickAndButtonAndSizeScalesTheSticks) {
  // Each control and what is added to its mirrored place (canvas units): the gun stays in the
  // lower right for either hand, so the walking stick goes 175 further in and 10 up beside it, and
  // the fire, weapon and run buttons, with no gun on their side any more, 150 out toward the edge.
  struct Control {
    const char* path;
    dl::Vec2 shift;
  };
  const Control controls[] = {{"Canvas/Move", {-175.0f, 10.0f}},
                              {"Canvas/Shoot", {0.0f, 0.0f}},
                              {"PanelCanvas/GamePanel/Form/Attack", {-150.0f, 0.0f}},
                              {"PanelCanvas/GamePanel/Form/ChangeWeaponBtn", {-150.0f, 0.0f}},
                              {"PanelCanvas/GamePanel/Form/JumpBtn", {0.0f, 0.0f}},
                              {"PanelCanvas/GamePanel/Form/RunBtn", {-150.0f, 0.0f}}};
  const float width = static_cast<float>(w().service<dl::Screen>()->width);
  ASSERT_GT(width, 0.0f);
  std::vector<dl::Rect> right;
  for (const Control& c : controls) right.push_back(rectAt(w(), c.path));
  EXPECT_LT(right[0].center().x, width * 0.5f) << "right-handed: the movement stick is on the left";

  openFromSettings();
  tap("Values/LeftHanded/Toggle");
  EXPECT_EQ(prefs().getInt("ControlLeftHanded"), 1);
  ui().DropPanel<ControlsPanel>();
  ui().DropPanel<SettingPanel>();
  m.frames(2);
  const float unit = static_cast<float>(w().service<dl::Screen>()->height) / 720.0f;
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    const dl::Rect left = rectAt(w(), controls[i].path);
    const dl::Vec2 shift = controls[i].shift * unit;
    EXPECT_NEAR(left.center().x, width - right[i].center().x + shift.x, 0.5f)
        << controls[i].path << ": mirrored x";
    EXPECT_NEAR(left.center().y, right[i].center().y + shift.y, 0.5f) << controls[i].path << ": height";
    EXPECT_NEAR(left.width, right[i].width, 0.5f) << controls[i].path;
  }
  const dl::Vec2 moveShift = controls[0].shift * unit;
  const dl::Vec2 fireShift = controls[2].shift * unit;
  // The top bar and the labels stay where they are.
  EXPECT_GT(rectAt(w(), "PanelCanvas/GamePanel/Form/pauseBtn").center().x, width * 0.5f);

  // Stick size: both sticks and their knobs, nothing else.
  const float moveWidth = rectAt(w(), "Canvas/Move").width;
  const float knobWidth = rectAt(w(), "Canvas/Move/Handle").width;
  const float fireWidth = rectAt(w(), "PanelCanvas/GamePanel/Form/Attack").width;
  openFromSettings();
  for (int i = 0; i < 3; ++i) tap("Values/StickSize/Plus");
  EXPECT_EQ(shown("Values/StickSize/Value"), "130%");
  ui().DropPanel<ControlsPanel>();
  m.frames(2);
  EXPECT_NEAR(rectAt(w(), "Canvas/Move").width, moveWidth * 1.3f, 0.5f);
  EXPECT_NEAR(rectAt(w(), "Canvas/Move/Handle").width, knobWidth * 1.3f, 0.5f);
  EXPECT_NEAR(rectAt(w(), "PanelCanvas/GamePanel/Form/Attack").width, fireWidth, 0.5f);
  EXPECT_NEAR(rectAt(w(), "Canvas/Move").center().x, width - right[0].center().x + moveShift.x, 0.5f)
      << "still mirrored";

  // The next match is laid out the same way from the start.
  nextMatch();
  EXPECT_NEAR(rectAt(w(), "Canvas/Move").center().x, width - right[0].center().x + moveShift.x, 0.5f);
  EXPECT_NEAR(rectAt(w(), "PanelCanvas/GamePanel/Form/Attack").center().x,
              width - right[2].center().x + fireShift.x, 0.5f);
}

TEST_F(ControlsTest, RebindingTakesTheNextKeyAndSwapsWithTheActionThatHadIt) {
  auto& devices = *w().service<dl::InputDevices>();
  openFromSettings();
  EXPECT_EQ(shown("Keys/Jump/Key/Label"), "Space");
  tap("Keys/Jump/Key");
  EXPECT_EQ(shown("Keys/Jump/Key/Label"), "Press a key...");
  EXPECT_EQ(shown("Message"), "Press the new key for Jump (Esc cancels)");
  // Keys the desktop play keeps are refused, and the screen keeps waiting.
  pressKey("tab");
  EXPECT_EQ(shown("Message"), "Tab is kept by the game: choose another key");
  EXPECT_EQ(ui().GetPanel<ControlsPanel>()->listening(), ControlBinding::Jump);
  // A mouse press works the screen; it is no answer and says nothing.
  pressKey("mouse left");
  EXPECT_EQ(shown("Message"), "Tab is kept by the game: choose another key");
  EXPECT_EQ(ui().GetPanel<ControlsPanel>()->listening(), ControlBinding::Jump);
  pressKey("e");
  EXPECT_EQ(shown("Keys/Jump/Key/Label"), "E");
  EXPECT_EQ(shown("Message"), "Jump: E");
  EXPECT_EQ(prefs().getString("ControlKeyJump"), "e");
  EXPECT_EQ(devices.primaryKey(dl::actionNumber(dl::InputAction::Jump)), "e");
  // The new key jumps; the old one no longer does.
  auto* queue = w().service<dl::PlatformEventQueue>();
  queue->push(dl::KeyInput{"e", true});
  m.frames(1);
  EXPECT_TRUE(devices.action(dl::InputAction::Jump));
  queue->push(dl::KeyInput{"e", false});
  queue->push(dl::KeyInput{"space", true});
  m.frames(1);
  EXPECT_FALSE(devices.action(dl::InputAction::Jump));
  queue->push(dl::KeyInput{"space", false});
  m.frames(1);

  // A clash: Fire takes W, which walks forward; walking takes F in exchange.
  tap("Keys/Fire/Key");
  pressKey("w");
  EXPECT_EQ(shown("Message"), "W was Forward's key: swapped, Forward now uses F");
  EXPECT_EQ(shown("Keys/Fire/Key/Label"), "W");
  EXPECT_EQ(shown("Keys/Forward/Key/Label"), "F");
  EXPECT_EQ(prefs().getString("ControlKeyFire"), "w");
  EXPECT_EQ(prefs().getString("ControlKeyForward"), "f");
  EXPECT_EQ(devices.moveKeys()[0], "f");
  ui().DropPanel<ControlsPanel>();
  ui().DropPanel<SettingPanel>();
  m.frames(1);
  const dl::Vec3 start = player().transform().position();
  queue->push(dl::KeyInput{"f", true});
  m.seconds(0.5);
  queue->push(dl::KeyInput{"f", false});
  m.frames(1);
  EXPECT_GT(glm::length(player().transform().position() - start), 0.5f) << "F walks now";

  // Escape gives up without changing anything, in Chinese too.
  LanguageManager::mLanguage = Language::Chinese;
  openFromSettings();
  tap("Keys/Run/Key");
  EXPECT_EQ(shown("Message"), "请按下“奔跑”的新按键，Esc 取消");
  pressKey("escape");
  EXPECT_EQ(shown("Keys/Run/Key/Label"), "Left Shift");
  EXPECT_EQ(shown("Message"), "");
  tap("Keys/Run/Key");
  pressKey("space");
  EXPECT_EQ(shown("Message"), "“奔跑”：Space") << "Space is free since Jump moved to E";
  tap("Keys/Switch/Key");
  pressKey("e");
  EXPECT_EQ(shown("Message"), "E 原属于“跳跃”：已互换，“跳跃”现在使用 Q");
}

TEST_F(ControlsTest, EverySettingSurvivesARestartAndDefaultsPutThemBack) {
  openFromSettings();
  tap("Values/LookX/Plus");
  tap("Values/LookY/Minus");
  tap("Values/InvertY/Toggle");
  tap("Values/FieldOfView/Plus");
  tap("Values/DeadZone/Minus");
  tap("Values/StickSize/Minus");
  tap("Values/LeftHanded/Toggle");
  tap("Values/GamepadLook/Plus");
  tap("Keys/Minimap/Key");
  pressKey("n");
  {
    dl::PrefStore store = reopened();
    EXPECT_EQ(store.getFloat("ControlLookX"), 1.25f);
    EXPECT_EQ(store.getFloat("ControlLookY"), 0.75f);
    EXPECT_EQ(store.getInt("ControlInvertY"), 1);
    EXPECT_EQ(store.getFloat("ControlFieldOfView"), 65.0f);
    EXPECT_FLOAT_EQ(store.getFloat("ControlDeadZone"), 0.05f);
    EXPECT_FLOAT_EQ(store.getFloat("ControlStickSize"), 0.9f);
    EXPECT_EQ(store.getInt("ControlLeftHanded"), 1);
    EXPECT_EQ(store.getFloat("ControlGamepadLook"), 1.25f);
    EXPECT_EQ(store.getString("ControlKeyMinimap"), "n");
  }
  const ControlSettings saved = ControlSettings::Current();
  nextMatch();
  EXPECT_EQ(ControlSettings::Current(), saved) << "the next match reads what was saved";
  EXPECT_TRUE(camLook().invertY);
  EXPECT_EQ(camera().fieldOfView, 65.0f);
  EXPECT_FLOAT_EQ(stick("Move").deadZone, 0.05f);
  const ControlsPanel& p = openFromSettings();
  EXPECT_EQ(p.settings(), saved);
  EXPECT_EQ(shown("Values/DeadZone/Value"), "5%");
  EXPECT_EQ(shown("Keys/Minimap/Key/Label"), "N");

  tap("defaultsBtn");
  EXPECT_EQ(shown("Message"), "Back to the defaults");
  ControlSettings defaults;
  defaults.fieldOfView = 60.0f;  // the angle every map's camera is laid out with
  EXPECT_EQ(p.settings(), defaults);
  EXPECT_EQ(reopened().getInt("ControlLeftHanded"), 0);
  EXPECT_EQ(reopened().getString("ControlKeyMinimap"), "m");
  EXPECT_FALSE(camLook().invertY);
  EXPECT_EQ(camera().fieldOfView, 60.0f);
}

TEST_F(ControlsTest, StoredValuesOutOfRangeOrClashingAreBroughtBack) {
  struct Case {
    const char* key;
    float stored;
    ControlValue value;
    float read;
  };
  const Case cases[] = {
      {"ControlLookX", 9.0f, ControlValue::LookX, 3.0f},
      {"ControlLookY", -1.0f, ControlValue::LookY, 0.25f},
      {"ControlDeadZone", 0.12f, ControlValue::DeadZone, 0.1f},  // onto the 5 % grid
      {"ControlStickSize", NAN, ControlValue::StickSize, 1.0f},
      {"ControlFieldOfView", 0.0f, ControlValue::FieldOfView, 0.0f},  // the camera's own
      {"ControlFieldOfView", 170.0f, ControlValue::FieldOfView, 90.0f},
  };
  for (const Case& c : cases) {
    prefs().setFloat(c.key, c.stored);
    EXPECT_FLOAT_EQ(ControlSettings::Read(w()).value(c.value), c.read) << c.key << " " << c.stored;
    prefs().deleteKey(c.key);
  }
  for (const char* reserved :
       {"escape", "tab", "up", "down", "left", "right", "right shift", "mouse left", ""})
    EXPECT_TRUE(ControlSettings::Reserved(reserved)) << reserved;
  for (const char* free : {"e", "space", "left shift", "w", "f11", "left ctrl"})
    EXPECT_FALSE(ControlSettings::Reserved(free)) << free;
  // Two bindings on one key, a reserved key and an empty one: the later or bad ones go back.
  prefs().setString("ControlKeyJump", "w");
  prefs().setString("ControlKeyRun", "escape");
  prefs().setString("ControlKeyFire", "");
  const ControlSettings s = ControlSettings::Read(w());
  EXPECT_EQ(s.key(ControlBinding::Forward), "w");
  EXPECT_EQ(s.key(ControlBinding::Jump), "space");
  EXPECT_EQ(s.key(ControlBinding::Run), "left shift");
  EXPECT_EQ(s.key(ControlBinding::Fire), "f");
  // Forward saved as Space and Jump on it too: Jump's default is Space as well, so every key
  // goes back rather than leave two on one.
  prefs().setString("ControlKeyForward", "space");
  prefs().setString("ControlKeyJump", "space");
  const ControlSettings back = ControlSettings::Read(w());
  EXPECT_EQ(back.keys, ControlSettings{}.keys);
}

}  // namespace
}  // namespace game
