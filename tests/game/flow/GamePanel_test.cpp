// The in-match overlay and the desktop controls on the first map, driven as a player would.
#include "game/ui/GamePanel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/input/Joystick.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/DesktopControls.h"
#include "game/flow/GameScene.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/Firearm.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// GoogleTest builds a new fixture for each test, so every case starts on its own freshly loaded
// map. The tests act through the panel's tap methods or through queued platform events, run the
// frames by hand, then read the outcome from live objects, the HUD text, the prefs or the log.
class GamePanelTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests and helpers can take a
  // loaded scene for granted.
  void SetUp() override { ASSERT_TRUE(m.loaded()); }

  // ASSERT_NE works only in functions that return void, so a missing panel is recorded with
  // EXPECT_NE here.
  GamePanel& panel() {
    GamePanel* p = UIManager::Instance()->GetPanel<GamePanel>();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // Gives an empty string while no weapon is drawn, so a comparison then fails as a plain mismatch
  // instead of dereferencing null.
  std::string drawn() const {
    return WeaponManager::currentWeapon ? WeaponManager::currentWeapon->name() : "";
  }
  dl::Vec3 playerPosition() { return m.world().find("Player")->transform().position(); }
  // Only queues the event. The tests run frames before they look for its effect, and a key counts
  // as held until its release is pushed as well.
  void push(dl::PlatformEvent e) { m.world().service<dl::PlatformEventQueue>()->push(std::move(e)); }

  test::MatchFixture m{"scene01a"};
};

TEST_F(GamePanelTest, AFreshInstallAttacksWithTheFirstDrawnWeapon) {
  // The weapon manager's first draw may come after the panel read "WeaponIndex"; by now the
  // panel has read it again.
  EXPECT_EQ(drawn(), "Knife");
  EXPECT_EQ(panel().GunId, "Knife");
  panel().AttackTap();
  // This log line is the evidence that the stored name reached the knife's attack; the tests below
  // look for it, or for its absence, in the same way.
  EXPECT_TRUE(dl::log::contains("This Knife"));
}

TEST_F(GamePanelTest, AnAttackWithoutAStoredNameDoesNothing) {
  const std::string ammo = m.run("text Canvas/TextAmmo");
  panel().GunId = "";
  panel().AttackTap();
  // Half a minute of patience is not needed, but some frames are: checked straight after the tap,
  // a late effect would slip through.
  m.frames(30);
  EXPECT_FALSE(dl::log::contains("This Knife"));
  EXPECT_EQ(m.run("text Canvas/TextAmmo"), ammo);
}

TEST_F(GamePanelTest, TheNextAttackUsesTheNewlyDrawnWeapon) {
  // The drawn weapon, the panel's name and the stored pref are all compared before any frame runs,
  // so the tap itself must bring all three up to date.
  panel().ChangeWeaponTap();
  EXPECT_EQ(drawn(), "Pistol");
  EXPECT_EQ(panel().GunId, "Pistol");
  EXPECT_EQ(m.run("pref get WeaponIndex"), "Pistol");
  m.seconds(1.5);  // the draw
  // Taken after the draw and just before the shot. The check for exactly one less also catches a
  // tap that fires twice.
  const int reserve = Static::bullet[0];
  const std::string before = m.run("text Canvas/TextAmmo");
  panel().AttackTap();
  m.frames(10);
  EXPECT_NE(m.run("text Canvas/TextAmmo"), before);
  EXPECT_EQ(Static::bullet[0], reserve - 1);
}

TEST_F(GamePanelTest, SelectedGunMatchesWeaponNamesExactly) {
  GameScene* scene = m.world().find("GameScene")->getComponent<GameScene>();
  ASSERT_NE(scene, nullptr);
  // The near misses differ by case, by a trailing space or by being empty. They go before the real
  // name because the line that a match logs would spoil the checks after it.
  for (const char* name : {"knife", "KNIFE", "Knife ", "", "Pistol2"}) {
    scene->SelectedGun(name);
    EXPECT_FALSE(dl::log::contains("This Knife")) << name;
  }
  scene->SelectedGun("Knife");
  EXPECT_TRUE(dl::log::contains("This Knife"));
}

TEST_F(GamePanelTest, RunKeepsGoingUntilPressedAgain) {
  const dl::Vec3 start = playerPosition();
  panel().RunTap();
  m.seconds(1.0);
  const dl::Vec3 afterRun = playerPosition();
  // A second at full speed would cover about 15 m, so a third of that proves the run without
  // depending on how fast it gets going.
  EXPECT_GT(glm::length(afterRun - start), 5.0f) << "15 m/s along the view";
  panel().RunTap();
  m.seconds(0.5);
  // Measured from where the second press came. Still running for this half second would add about
  // 7.5 m, while half a metre leaves room for coming to a stop.
  EXPECT_LT(glm::length(playerPosition() - afterRun), 0.5f);
}

// Presses in a gun's draw are thrown away; the fire button is dimmed for exactly that time, and
// not at all for a weapon that takes presses while it is drawn.
TEST_F(GamePanelTest, TheFireButtonIsDimmedForTheDrawOfAGunThatIgnoresPresses) {
  struct Case {
    const char* weapon;
    bool dims;
  };
  // The loop below taps through the weapons until this name is drawn, so each name must be one
  // that the weapon change can reach, or the loop would not end.
  const Case cases[] = {{"Pistol", false}, {"Ak47", true}, {"M4a1", true}, {"2Gun", true}, {"ShotGun", true}};
  dl::Image* image = panel().Attack->object().getComponent<dl::Image>();
  ASSERT_NE(image, nullptr);
  // Lets the panel set its colour once, so that the baseline is the colour of a ready button and
  // not the one the image was loaded with.
  m.frames(1);
  const dl::Color ready = image->color;
  EXPECT_FALSE(panel().fireDimmed()) << "the knife is always ready";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    while (drawn() != c.weapon) panel().ChangeWeaponTap();
    const Firearm* gun = WeaponManager::currentWeapon->getComponent<Firearm>();
    ASSERT_NE(gun, nullptr);
    // Adding a half before the cast rounds to the nearest frame: a quotient of 59.99 becomes 60,
    // where a bare cast would give 59 and shift the checks around the end of the draw.
    const int drawFrames = static_cast<int>(gun->drawTime / test::MatchFixture::kFrame + 0.5);
    m.frames(1);
    EXPECT_EQ(panel().fireDimmed(), c.dims) << "at the start of the draw";
    if (c.dims) {
      EXPECT_EQ(image->color, ready * panel().drawDimColor);
      // One frame has already run, so this stops two short of the end. With a 60-frame draw that
      // is 1 + 57 = 58; the press below takes it to 59 and the three frames after it to 62, two
      // past the end.
      m.frames(drawFrames - 3);
      EXPECT_TRUE(panel().fireDimmed()) << "two frames before the draw ends";
      const std::string ammo = m.run("text Canvas/TextAmmo");
      panel().AttackTap();
      m.frames(1);
      EXPECT_EQ(m.run("text Canvas/TextAmmo"), ammo) << "a press while dimmed is ignored";
      m.frames(3);
      EXPECT_FALSE(panel().fireDimmed()) << "two frames after the draw ended";
      m.frames(10);  // the ignored press still started the gun's rate clock
    } else {
      // This gun has no dimmed stretch to probe, but it too waits out its draw, so the shot below
      // is tested on a ready gun in both branches.
      m.frames(drawFrames + 2);
    }
    EXPECT_EQ(image->color, ready);
    const std::string ammo = m.run("text Canvas/TextAmmo");
    panel().AttackTap();
    m.frames(2);
    EXPECT_NE(m.run("text Canvas/TextAmmo"), ammo) << "a ready gun fires";
    m.seconds(2.1);  // the shot's tail (the launcher's is 2 s)
  }
}

TEST_F(GamePanelTest, TheRunButtonShowsWhileRunning) {
  dl::Image* image = panel().RunBtn->object().getComponent<dl::Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(panel().runOnMark, nullptr);
  m.frames(1);
  const dl::Color off = image->color;
  EXPECT_FALSE(panel().runShown());
  EXPECT_FALSE(panel().runOnMark->enabled());
  // Guards the colour checks below: if both colours were the same, they would pass without the
  // button changing at all.
  EXPECT_NE(off, panel().runOnColor);
  // The second round shows that switching off leaves the button fit to be switched on again, with
  // the same colours and mark.
  for (int press = 0; press < 2; ++press) {
    panel().RunTap();
    m.frames(1);
    EXPECT_TRUE(panel().runShown());
    EXPECT_EQ(image->color, panel().runOnColor);
    EXPECT_TRUE(panel().runOnMark->enabled());
    m.seconds(0.5);
    EXPECT_TRUE(panel().runShown()) << "still running with no button touched";
    panel().RunTap();
    m.frames(1);
    EXPECT_FALSE(panel().runShown());
    EXPECT_EQ(image->color, off);
    EXPECT_FALSE(panel().runOnMark->enabled());
  }
}

TEST_F(GamePanelTest, TheMatchAsksTheHostForAnOperationTwoSecondsIn) {
  m.run("host sent");
  // The extra 0.2 s keeps the check clear of the exact frame on which the two seconds are up.
  m.seconds(2.2);
  EXPECT_NE(m.run("host sent").find("onReqOperate 2"), std::string::npos);
}

TEST_F(GamePanelTest, KeysWalkThroughTheMovementStick) {
  // The key is checked on the stick itself as well as on the player, which ties the keyboard to
  // the same path that a finger on the stick takes.
  dl::Joystick* stick = m.world().findWithTag("Move")->getComponent<dl::Joystick>();
  push(dl::KeyInput{"w", true});
  m.frames(2);
  EXPECT_FLOAT_EQ(stick->vertical(), 1.0f);
  // Taken with the key already held for two frames, so the second measured below is walking from
  // its first frame.
  const dl::Vec3 start = playerPosition();
  m.seconds(1.0);
  EXPECT_NEAR(glm::length(playerPosition() - start), 5.0f, 0.6f);
  push(dl::KeyInput{"w", false});
  m.frames(2);
  EXPECT_FLOAT_EQ(stick->vertical(), 0.0f);
}

TEST_F(GamePanelTest, MouseMotionTurnsTheViewAtTheStickScale) {
  dl::SceneObject* player = m.world().find("Player");
  const dl::Vec3 before = player->transform().forward();
  push(dl::MouseMotionInput{dl::Vec2(100.0f, 0.0f)});
  m.frames(2);
  const dl::Vec3 after = player->transform().forward();
  // 100 px at 0.05 deflection per pixel: five frames of a full stick, 5 x 2.1 degrees.
  const float turned = glm::degrees(std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f)));
  // The tolerance is well under the 2.1 degrees of one full-stick frame, so losing or repeating a
  // single frame's worth fails. Only two frames have run, so the deflection of 5 must not be cut
  // down to 1.
  EXPECT_NEAR(turned, 10.5f, 0.5f);
}

TEST_F(GamePanelTest, MouseWheelChangesWeapon) {
  push(dl::MouseWheelInput{-1.0f});
  m.frames(2);
  EXPECT_EQ(drawn(), "Pistol");
  EXPECT_EQ(panel().GunId, "Pistol");
}

TEST_F(GamePanelTest, DesktopKeysAndButtonsPlayAsTheOverlayDoes) {
  DesktopControls* desk = m.world().find("GameScene")->getComponent<DesktopControls>();
  ASSERT_NE(desk, nullptr);
  // Q changes weapon; in captured mode the left button attacks.
  push(dl::KeyInput{"q", true});
  // A frame between press and release lets the press be seen as held before it ends.
  m.frames(1);
  push(dl::KeyInput{"q", false});
  m.frames(1);
  EXPECT_EQ(drawn(), "Pistol");
  m.seconds(1.5);
  desk->setCaptured(true);
  // One baseline serves both halves: the captured click brings it down by one, and the free
  // pointer's click must leave it there.
  const int total = Static::bullet[0];
  push(dl::KeyInput{"mouse left", true});
  m.frames(1);
  push(dl::KeyInput{"mouse left", false});
  // Long enough for a second shot from the same click to show up in the count.
  m.frames(5);
  EXPECT_EQ(Static::bullet[0], total - 1) << "one shot per click";
  // A free pointer is a finger: its button no longer fires.
  desk->setCaptured(false);
  push(dl::KeyInput{"mouse left", true});
  m.frames(1);
  push(dl::KeyInput{"mouse left", false});
  m.frames(5);
  EXPECT_EQ(Static::bullet[0], total - 1);
}

TEST_F(GamePanelTest, APanelThatStopsTimeFreesThePointerForItsButtons) {
  DesktopControls* desk = m.world().find("GameScene")->getComponent<DesktopControls>();
  ASSERT_NE(desk, nullptr);
  desk->setCaptured(true);
  m.frames(2);
  EXPECT_TRUE(desk->captured()) << "time runs: the pointer stays captured";
  panel().PauseTap();
  // The pointer is let go as frames run, not inside the tap, so one frame must pass before the
  // check.
  m.frames(1);
  EXPECT_FALSE(desk->captured());
  // Capturing again while paused does not hold; once time runs it does.
  desk->setCaptured(true);
  m.frames(1);
  EXPECT_FALSE(desk->captured());
  UIManager::Instance()->GetPanel<PausePanel>()->Resume();
  // Asks for the capture anew after resuming, so the test makes no claim that resuming brings the
  // capture back by itself.
  desk->setCaptured(true);
  m.frames(2);
  EXPECT_TRUE(desk->captured());
}

TEST_F(GamePanelTest, SpaceJumps) {
  dl::SceneObject* player = m.world().find("Player");
  m.seconds(0.5);  // settle on the ground
  // Taken after the body has settled; a baseline from before would still include the drop to the
  // ground.
  const float floor = player->transform().position().y;
  push(dl::KeyInput{"space", true});
  m.frames(12);
  // No frame runs after this, so the height below is the one reached during the twelve held
  // frames.
  push(dl::KeyInput{"space", false});
  EXPECT_GT(player->transform().position().y, floor + 0.5f);
}

// The overlay's first frame can come before the weapon manager's first draw (here the panel is
// made first); a fresh install then has no "WeaponIndex" yet when the panel reads it.
TEST(GamePanelOrder, APanelMadeBeforeTheWeaponsStillLearnsTheFirstDrawnWeapon) {
  // Uses its own fixture because the order matters: the panel must exist before the player and its
  // weapons are made, which a scene that loads with both would not allow.
  test::MatchFixture m("proving");
  ASSERT_TRUE(m.loaded());
  GamePanel* panel = UIManager::Instance()->ShowPanel<GamePanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(m.world().service<dl::Resources>()->instantiate("Match/Player"), nullptr);
  m.frames(1);
  EXPECT_EQ(WeaponManager::currentWeapon ? WeaponManager::currentWeapon->name() : "", "Knife");
  // The first frame draws the knife; the panel gets one more to read the name again, so its copy
  // is checked a frame later than the weapon.
  m.frames(1);
  EXPECT_EQ(panel->GunId, "Knife");
}

}  // namespace
}  // namespace game
