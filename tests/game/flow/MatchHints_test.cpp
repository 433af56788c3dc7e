// The first-match hints on the first map, played through the real controls: each hint goes
// when its action is done and no other does, what is done is stored at once and never shown
// again, the words follow the controls last used, the bound keys and the language, and the
// strip keeps clear of the HUD and the overlay's buttons.
#include "game/flow/MatchHints.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/base/DrawnWeapon.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/economy/PrefKeys.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Ends in a slash so that a button's name can be appended directly.
constexpr const char* kForm = "PanelCanvas/GamePanel/Form/";

// Plays matches in one world: nextMatch() reloads the scene while the prefs stay, which is how the
// tests tell what a hint remembers from what the running match merely shows.
class MatchHintsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m.loaded()); }

  // Looked up on each call, because nextMatch() loads the scene again and a pointer from before it
  // would belong to the old one. Null means that the scene has no hints.
  MatchHints* hints() {
    dl::SceneObject* o = m.world().findByPath("Hints");
    return o ? o->getComponent<MatchHints>() : nullptr;
  }
  bool stripShown() {
    // The flag lets the search find a hidden strip too; whether it is missing or hidden, the
    // answer is false.
    dl::SceneObject* s = m.world().findByPath("Hints/Strip", true);
    return s && s->activeInHierarchy();
  }
  std::string shownText() { return m.run("text Hints/Strip/Text"); }
  // Opens a second store on the same file, so a value that was set in memory but not saved does
  // not count. The -1 tells a key that was not written from a stored 0.
  int storedOnDisk() {
    dl::PrefStore other(m.world().service<dl::PrefStore>()->path());
    return other.getInt(std::string(PrefKeys::kHintsDone), -1);
  }
  void nextMatch() {
    ASSERT_TRUE(m.world().loadSceneNow("scene01a"));
    m.frames(3);
  }
  // The console answers a successful tap with an empty string, so a mistyped or missing button
  // fails here and not in some later check.
  void tap(const std::string& button) { EXPECT_EQ(m.run("tap " + std::string(kForm) + button), ""); }
  void key(const char* name) {
    auto* queue = m.world().service<dl::PlatformEventQueue>();
    queue->push(dl::KeyInput{name, true});
    m.frames(2);
    queue->push(dl::KeyInput{name, false});
    m.frames(2);
  }
  // The hint's enum value is its bit position in the stored mask, so a value of 2 gives 1 << 2 =
  // 4. Reordering the enum would change the meaning of masks already saved.
  int bit(MatchHint h) { return 1 << static_cast<int>(h); }

  test::MatchFixture m{"scene01a"};
};

TEST_F(MatchHintsTest, AFirstMatchShowsTheFirstHintsForTheKeyboardAndMouse) {
  ASSERT_NE(hints(), nullptr) << "every match scene holds the hints";
  EXPECT_TRUE(stripShown());
  EXPECT_EQ(hints()->controls(), HintControls::KeyboardMouse)
      << "the desktop's controls until a finger lands";
  EXPECT_EQ(shownText(), "W A S D: walk\nMove the mouse: look around");
  EXPECT_EQ(m.run("pref get HintsDone"), "0");
  // Standing still does nothing: the match's start (the body settling, the first draw) is not a hint done.
  m.seconds(2.0);
  EXPECT_EQ(hints()->done(), 0);
}

TEST_F(MatchHintsTest, EachHintGoesWithItsOwnActionOnly) {
  struct Case {
    MatchHint hint;
    const char* name;
    // The actions differ in length and shape, so each is a closure. They capture by reference and
    // run later in the loop, while the fixture is still alive.
    std::function<void()> act;
  };
  // Most hints appear once for the overlay and once for the keyboard or mouse, since either way of
  // doing the action must count.
  const Case cases[] = {
      {MatchHint::Walk, "walk with the stick",
       [&] {
         m.run("stick Move 0 1");
         m.seconds(1.0);
         m.run("stick Move 0 0");
       }},
      {MatchHint::Walk, "walk with W",
       [&] {
         auto* queue = m.world().service<dl::PlatformEventQueue>();
         queue->push(dl::KeyInput{"w", true});
         m.seconds(1.0);
         queue->push(dl::KeyInput{"w", false});
         m.frames(2);
       }},
      {MatchHint::Look, "look with the stick",
       [&] {
         m.run("stick Shoot 1 0");
         m.frames(20);
         m.run("stick Shoot 0 0");
       }},
      {MatchHint::Look, "look with the mouse",
       [&] {
         auto* queue = m.world().service<dl::PlatformEventQueue>();
         for (int i = 0; i < 20; ++i) {
           queue->push(dl::MouseMotionInput{dl::Vec2(40.0f, 0.0f)});
           m.frames(1);
         }
       }},
      {MatchHint::Attack, "tap Fire", [&] { tap("Attack"); }},
      {MatchHint::Attack, "press F", [&] { key("f"); }},
      {MatchHint::Jump, "tap Jump",
       [&] {
         tap("JumpBtn");
         m.frames(10);
       }},
      {MatchHint::Jump, "press Space", [&] { key("space"); }},
      {MatchHint::Weapon, "tap Weapon", [&] { tap("ChangeWeaponBtn"); }},
      {MatchHint::Weapon, "press Q", [&] { key("q"); }},
      {MatchHint::Grenade, "draw the grenade and throw it",
       [&] {
         // Every weapon change before it is its own hint; the throw is the grenade's.
         for (int i = 0; i < 10 && DrawnWeapon::slot != kGrenadeSlot; ++i) {
           tap("ChangeWeaponBtn");
           m.frames(20);
         }
         // The search above gives up after ten changes, so a grenade that cannot be reached fails
         // here instead of looping on. A failed ASSERT leaves only this lambda; the checks in the
         // loop below still run.
         ASSERT_EQ(DrawnWeapon::slot, kGrenadeSlot);
         m.seconds(1.0);  // drawn all the way
         // Taken after the weapon changes, so whatever they marked can be left out of the result.
         const int before = hints()->done();
         ASSERT_FALSE(hints()->isDone(MatchHint::Grenade));
         tap("Attack");
         m.seconds(4.0);
         // Keeps only the bits that the throw added. If the mask was Weapon and is now Weapon,
         // Attack and Grenade, removing the old bits and Attack leaves Grenade; Attack is dropped
         // because the throw uses the fire button.
         EXPECT_EQ(hints()->done() & ~before & ~bit(MatchHint::Attack), bit(MatchHint::Grenade));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before nextMatch(): the hints take up the stored mask when a match starts, so
    // clearing it afterwards would leave the previous case's hints done.
    ASSERT_EQ(m.run("pref set HintsDone int 0"), "");
    nextMatch();
    ASSERT_NE(hints(), nullptr);
    ASSERT_EQ(hints()->done(), 0);
    c.act();
    EXPECT_TRUE(hints()->isDone(c.hint));
    // Reaching the grenade takes weapon changes, which are a hint of their own, so that case
    // checks its mask inside its own action.
    if (c.hint != MatchHint::Grenade) {
      EXPECT_EQ(hints()->done(), bit(c.hint)) << "no other hint went with it";
    }
    EXPECT_EQ(storedOnDisk(), hints()->done()) << "stored and saved at once";
    // Asked for with the controls now in use, as the action may have switched them. The wording
    // for other controls would be absent from the strip anyway, and the check would prove nothing.
    EXPECT_EQ(shownText().find(MatchHints::line(m.world(), c.hint, hints()->controls(), false)),
              std::string::npos)
        << "its line is gone: " << shownText();
  }
}

TEST_F(MatchHintsTest, WhatIsDoneStaysDoneAndAllDoneShowsNothingAgain) {
  hints()->markDone(MatchHint::Walk);
  hints()->markDone(MatchHint::Look);
  // Read without running a frame: marking a hint must refresh the strip's text at once, as two
  // lines show at a time and the following hints fill the gap.
  EXPECT_EQ(shownText(), "Left click or F: attack\nSpace: jump") << "the next two move up";
  nextMatch();
  // Compares the whole mask after a reload, so both a forgotten hint and an extra one would fail.
  EXPECT_EQ(hints()->done(), bit(MatchHint::Walk) | bit(MatchHint::Look));
  EXPECT_EQ(shownText(), "Left click or F: attack\nSpace: jump");
  for (MatchHint h : {MatchHint::Attack, MatchHint::Jump, MatchHint::Weapon}) hints()->markDone(h);
  EXPECT_EQ(shownText(), "Q to the grenade, then click: throw it") << "the last one alone";
  EXPECT_TRUE(stripShown());
  hints()->markDone(MatchHint::Grenade);
  EXPECT_FALSE(stripShown()) << "gone the moment the last hint is done";
  EXPECT_EQ(storedOnDisk(), kAllHintsDone);
  // Two more matches, each with a walk in it: doing a hinted action again must neither bring the
  // strip back nor alter the saved mask.
  for (int i = 0; i < 2; ++i) {
    nextMatch();
    EXPECT_FALSE(stripShown()) << "never shown again";
    m.run("stick Move 0 1");
    m.seconds(1.0);
    m.run("stick Move 0 0");
    EXPECT_EQ(storedOnDisk(), kAllHintsDone);
  }
}

TEST_F(MatchHintsTest, TheWordsFollowTheLastControlsAndTheBoundKeys) {
  // A finger on the screen: the touch words.
  m.run("touch_down 5 400 600");
  // The finger stays down for a frame, so the touch is seen before it lifts. It does not drag, so
  // neither hint is done and the same two lines remain, only reworded.
  m.frames(1);
  m.run("touch_up 5 400 600");
  m.frames(2);
  EXPECT_EQ(hints()->controls(), HintControls::Touch);
  EXPECT_EQ(shownText(), "Left stick: walk\nDrag on the right half: look around");
  // A key: the keyboard's again.
  key("r");
  EXPECT_EQ(hints()->controls(), HintControls::KeyboardMouse);
  EXPECT_EQ(shownText(), "W A S D: walk\nMove the mouse: look around");

  // The keys are read from the bindings, not written into the words.
  auto* devices = m.world().service<dl::InputDevices>();
  // Cleared first so that the new key replaces the old one; the expected line then names H alone
  // beside the click.
  devices->clearBindings(dl::InputAction::Fire);
  devices->bindKey(dl::InputAction::Fire, "h");
  devices->clearBindings(dl::InputAction::Jump);
  // Stored in lower case but expected as "Right Ctrl", so the words must capitalise each part of a
  // key's name.
  devices->bindKey(dl::InputAction::Jump, "right ctrl");
  // The words list the keys in another order: forward, left, back, right. So i, k, j, l is
  // expected as "I J K L", just as w, s, a, d would read "W A S D".
  devices->setMoveKeys({"i", "k", "j", "l"});  // forward, back, left, right
  struct Line {
    MatchHint hint;
    HintControls controls;
    bool chinese;
    const char* want;
  };
  // Controls and language are passed in, so each wording can be checked without touching the input
  // in use or the game's language. The weapon's key was not rebound, which is why its line still
  // says Q.
  const Line lines[] = {
      {MatchHint::Walk, HintControls::KeyboardMouse, false, "I J K L: walk"},
      {MatchHint::Walk, HintControls::KeyboardMouse, true, "I J K L：移动"},
      {MatchHint::Attack, HintControls::KeyboardMouse, false, "Left click or H: attack"},
      {MatchHint::Jump, HintControls::KeyboardMouse, false, "Right Ctrl: jump"},
      {MatchHint::Jump, HintControls::KeyboardMouse, true, "Right Ctrl：跳跃"},
      {MatchHint::Weapon, HintControls::KeyboardMouse, true, "滚轮或 Q：换下一把武器"},
      {MatchHint::Grenade, HintControls::Touch, false, "Weapon button to the grenade, then Fire: throw it"},
      {MatchHint::Grenade, HintControls::Touch, true, "用换枪键换到手雷，再按开火：投掷"},
      {MatchHint::Attack, HintControls::Gamepad, false, "RB: attack"},
      {MatchHint::Grenade, HintControls::Gamepad, false, "Y to the grenade, then RB: throw it"},
      {MatchHint::Look, HintControls::Gamepad, true, "右摇杆：转动视角"},
  };
  for (const Line& l : lines) EXPECT_EQ(MatchHints::line(m.world(), l.hint, l.controls, l.chinese), l.want);
  devices->defaultBindings();
}

TEST_F(MatchHintsTest, TheStripKeepsClearOfTheHudAndTheButtonsOnEveryScreen) {
  auto* ui = m.world().service<dl::UiSystem>();
  auto* screen = m.world().service<dl::Screen>();
  // The settings button and the toast wait hidden; shown, they must be clear of the strip too.
  m.world().findByPath(std::string(kForm) + "settingBtn", true)->setActive(true);
  m.world().findByPath("Canvas/TextToast", true)->setActive(true);
  // The longest lines there are, so the strip is measured at its fullest.
  hints()->markDone(MatchHint::Walk);
  hints()->markDone(MatchHint::Look);
  hints()->markDone(MatchHint::Attack);
  // With these four done, the weapon and grenade lines are the ones left on the strip.
  hints()->markDone(MatchHint::Jump);
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}, Size{2340, 1080}, Size{1024, 768},
                       Size{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen->width = s.w;
    screen->height = s.h;
    // The layout is worked out as the frame runs, so the new size has to go through one before any
    // rectangle is read.
    m.frames(1);
    const dl::UiLayout& layout = ui->currentLayout();
    const dl::UiElement* strip = layout.find(*m.world().findByPath("Hints/Strip"));
    ASSERT_NE(strip, nullptr);
    const dl::Rect r = strip->rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= s.w && r.top() <= s.h) << "wholly on screen";
    const dl::SceneObject* text = m.world().findByPath("Hints/Strip/Text");
    const dl::UiElement* te = layout.find(*text);
    ASSERT_NE(te, nullptr);
    const auto* label = text->getComponent<dl::Text>();
    // Compares the width of the text as laid out with that of its box; the half pixel forgives
    // rounding.
    EXPECT_LE(label->shownLayout().size.x, te->rect.width + 0.5f) << "the longest line fits";
    std::vector<std::string> parts = {"Canvas/TextLevel", "Canvas/TextScore", "Canvas/ImageHP",
                                      "Canvas/TextEnemy", "Canvas/TextAmmo",  "Canvas/TextToast",
                                      "Canvas/CrossHair", "Canvas/Move"};
    for (const char* b : {"pauseBtn", "settingBtn", "JumpBtn", "RunBtn", "Attack", "ChangeWeaponBtn"})
      parts.push_back(std::string(kForm) + b);
    for (const std::string& p : parts) {
      // The flag finds hidden objects as well, so a part that is switched off cannot drop out of
      // the check unnoticed.
      const dl::SceneObject* o = m.world().findByPath(p, true);
      ASSERT_NE(o, nullptr) << p;
      const dl::UiElement* e = layout.find(*o);
      ASSERT_NE(e, nullptr) << p;
      EXPECT_TRUE(r.intersect(e->rect).empty()) << p << " lies under the hints";
    }
    // The map is checked by the window it last drew in, not by a layout element like the parts
    // above.
    const dl::Minimap* map = m.world().findObjectOfType<dl::Minimap>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(r.intersect(map->lastWindow()).empty()) << "the corner map lies under the hints";
  }
}

TEST(MatchHintsChinese, AChineseMatchShowsTheChineseWords) {
  // The language is chosen as the fixture is built, so this test makes its own instead of using
  // the shared one.
  test::MatchFixture zh{"scene01a", "zh"};
  ASSERT_TRUE(zh.loaded());
  EXPECT_EQ(zh.run("text Hints/Strip/Text"), "W A S D：移动\n移动鼠标：转动视角");
}

}  // namespace
}  // namespace game
