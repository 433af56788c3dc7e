// The grenade: the count it shows and spends, the throw's timeline, what happens when it is
// put away mid-throw, and the thrown "Pumpkin" bursting where it lands.
#include "game/weapons/Grenade.h"

#include "engine/core/SceneObject.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/weapons/MyBullet.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

// Draws slot 7 in a simulated scene, presses the throw and steps time to check each stage. After a
// press the sound comes at 1.4 s, the pumpkin leaves at 1.5 s and the count drops at about 2 s, so
// waits such as 1.55, 1.6 and 2.1 s fall between or after those stages. The count lives in
// Static::numGrenade, outside the weapon, so the test that starts with none sets it before the
// draw.
class GrenadeTest : public WeaponScene {
 protected:
  Grenade& grenade() {
    drawSlot(7);
    run(0.9);
    return script<Grenade>("Grenade");
  }
  WeaponManager& manager() { return *holder->getComponent<WeaponManager>(); }
};

TEST_F(GrenadeTest, ThreeThrowsUseThemUpAndTheChangeButtonThenSkipsTheSlot) {
  Grenade& g = grenade();
  EXPECT_EQ(ammoText(), "Grenade x 3");
  for (int left : {2, 1, 0}) {
    g.ThrowGrenadeStart();
    EXPECT_TRUE(g.inAttack);
    run(2.1);
    EXPECT_FALSE(g.inAttack);
    EXPECT_EQ(Static::numGrenade, left);
    EXPECT_EQ(ammoText(), "Grenade x " + std::to_string(left));
  }
  // Index 6 puts the grenade in slot 7 next in line. With a count of 0 it is passed over, and the
  // choice wraps round to the knife in slot 0.
  WeaponManager::currentIndexWeapon = 6;
  manager().changeWeapon();
  EXPECT_EQ(WeaponManager::currentWeapon, &weapon("Knife"));
}

TEST_F(GrenadeTest, WithNoneLeftAPressStillThrowsAndTheCountStaysAtZero) {
  Static::numGrenade = 0;
  Grenade& g = grenade();
  EXPECT_EQ(ammoText(), "Grenade x 0");
  g.ThrowGrenadeStart();
  run(1.6);
  EXPECT_EQ(activeWithTag("Pumpkin"), 1);
  run(0.5);
  // At 2.1 s the count has had its turn to drop, and 0 must not become -1.
  EXPECT_EQ(Static::numGrenade, 0);
  EXPECT_EQ(ammoText(), "Grenade x 0");
}

TEST_F(GrenadeTest, TwoPressesHalfASecondApartThrowTwo) {
  Grenade& g = grenade();
  g.ThrowGrenadeStart();
  run(0.5);
  g.ThrowGrenadeStart();
  // This is 1.6 s after the first press but 1.1 s after the second, whose pumpkin is due at 2.0 s.
  run(1.1);
  EXPECT_EQ(activeWithTag("Pumpkin"), 1) << "the first leaves 1.5 s after its press";
  run(0.5);
  EXPECT_EQ(activeWithTag("Pumpkin"), 2);
  run(0.5);
  // By 2.6 s both throws are counted, 3 - 2 = 1, so the second press neither cancels nor replaces
  // the first.
  EXPECT_EQ(Static::numGrenade, 1);
  EXPECT_EQ(played("Sounds/GrenadeThrow"), 2);
}

TEST_F(GrenadeTest, WithNoFreePumpkinTheThrowStillPlaysAndCounts) {
  // The pool holds one bullet and no pumpkin, so the release finds nothing to launch.
  makePool({{"Weapons/Bullet", 1, false}});
  Grenade& g = grenade();
  g.ThrowGrenadeStart();
  run(2.1);
  EXPECT_EQ(activeWithTag("Pumpkin"), 0);
  EXPECT_EQ(played("Sounds/GrenadeThrow"), 1);
  EXPECT_EQ(Static::numGrenade, 2);
}

TEST_F(GrenadeTest, PuttingItAwayMidThrowStopsWhatHasNotHappenedYet) {
  struct Case {
    double awayAt;
    bool thrown;
    int count;
  };
  // The times straddle the stages: 1.45 s is after the sound but before the release, 1.56 s and
  // 1.9 s are after the release but before the count drops, and 2.06 s is after all three. Put
  // away at 1.9 s, a grenade is thrown yet the count stays 3.
  const Case cases[] = {{1.0, false, 3}, {1.45, false, 3}, {1.56, true, 3}, {1.9, true, 3}, {2.06, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.awayAt);
    Static::restoreStartValues();
    Grenade& g = grenade();
    g.ThrowGrenadeStart();
    run(c.awayAt);
    manager().changeWeapon();  // on to the knife
    EXPECT_EQ(WeaponManager::currentWeapon, &weapon("Knife"));
    run(1.0);
    EXPECT_EQ(played("Sounds/GrenadeThrow"), c.awayAt > 1.4 ? 1 : 0) << "the throw sounds at 1.4 s";
    EXPECT_EQ(activeWithTag("Pumpkin"), c.thrown ? 1 : 0) << "and the pumpkin leaves at 1.5 s";
    EXPECT_EQ(Static::numGrenade, c.count);
    run(3.1);  // a thrown one runs out
    EXPECT_EQ(activeWithTag("Pumpkin"), 0);
    // Sounds are counted since the last clear, so one case's throw would otherwise show up in the
    // next.
    audio->clearPlayLog();
  }
}

TEST_F(GrenadeTest, TheThrownPumpkinBurstsWhereItLands) {
  // Centred at y = -0.5 and 1 high, the ground has its top at y = 0, the height the landing is
  // compared with.
  box("Ground", "Terrain", {0.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 40.0f});
  const auto* pumpkin = res.loadTemplate("Weapons/Pumpkin")->getComponent<MyBullet>();
  Grenade& g = grenade();
  dl::SceneObject* thrown = nullptr;
  g.ThrowGrenadeStart();
  run(1.55);
  // The pointer is kept because the burst switches the pumpkin off, and its landing place is read
  // from it afterwards.
  thrown = world.findWithTag("Pumpkin");
  ASSERT_NE(thrown, nullptr);
  // Wait for the landing, then look around it.
  for (int i = 0; i < 200 && thrown->activeSelf(); ++i) step();
  ASSERT_FALSE(thrown->activeSelf());
  const dl::Vec3 landed = thrown->transform().position();
  EXPECT_NEAR(landed.y, 0.0f, 0.3f) << "it came down on the ground";
  EXPECT_GT(landed.z, 4.0f) << "thrown forward";
  EXPECT_EQ(activeWithTag("Explosion"), 1);
  // Targets placed after the landing are too late; check the blast with a second throw.
  dl::SceneObject& near =
      box("Near", "Enemy", landed + dl::Vec3(pumpkin->radius - 1.5f, 0.5f, 0.0f), {0.5f, 0.5f, 0.5f});
  // The margins, 1.5 inside the radius and 3 outside, leave room for the second throw to land
  // slightly elsewhere.
  dl::SceneObject& far =
      box("Far", "Enemy", landed + dl::Vec3(pumpkin->radius + 3.0f, 0.5f, 0.0f), {0.5f, 0.5f, 0.5f});
  run(1.0);
  g.ThrowGrenadeStart();
  run(1.55);
  thrown = world.findWithTag("Pumpkin");
  ASSERT_NE(thrown, nullptr);
  for (int i = 0; i < 200 && thrown->activeSelf(); ++i) step();
  // A single hit of the full template damage: distance from the centre takes nothing off.
  EXPECT_EQ(probeOf(near).hits, std::vector<int>{pumpkin->damage});
  EXPECT_TRUE(probeOf(far).hits.empty());
}

TEST_F(GrenadeTest, TheCountFollowsPickupsTheLanguageAndNeverGoesNegative) {
  Grenade& g = grenade();
  world.sendMessage(g.object(), "updateBullet", 5);
  EXPECT_EQ(Static::numGrenade, 8);
  EXPECT_EQ(ammoText(), "Grenade x 8");
  LanguageManager::mLanguage = Language::Chinese;
  g.DrawWeapon();
  EXPECT_EQ(ammoText(), "手雷 x 8");
  // The next step must bring a negative count back to 0, whoever wrote it.
  Static::numGrenade = -4;
  step();
  EXPECT_EQ(Static::numGrenade, 0);
}

}  // namespace
}  // namespace game
