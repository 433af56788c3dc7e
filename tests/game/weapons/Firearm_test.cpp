// The six firearms on a stepped scene: what a draw loads, when a press fires, reloads from the
// reserve, the empty click, the camera kick, the muzzle flash and running out of pooled shots.
#include "game/weapons/Firearm.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/TwoGun.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

// Exercises the guns and their slot neighbours by drawing a slot, pressing fire and stepping the
// scene, then reading the ammunition label, the shared totals in Static, the camera kick, the play
// log and the pooled projectiles. Presses call the gun directly between frames, so time passes
// only through step and run. The totals and the kick are static and outlive a loop's round, which
// is why many rounds restore the start values and end with a run long enough for shots to return
// to the pool.
std::string nameOf(int slot) {
  return std::string(kWeaponSlots[static_cast<std::size_t>(slot)].name);
}

// The result serves as the tag to count active shots by. It is only meaningful for the gun slots 1
// to 6; the knife and the grenade would also get "Bullet".
const char* projectileOf(int slot) {
  return slot == 6 ? "BulletRocket" : "Bullet";
}

class FirearmTest : public WeaponScene {
 protected:
  // Looks the script up by the weapon's name without drawing it, so its fields may be those of a
  // gun not yet loaded.
  Firearm& gun(int slot) { return script<Firearm>(nameOf(slot)); }
  // Draws the slot and lets its draw finish.
  Firearm& ready(int slot) {
    drawSlot(slot);
    // Long enough for the slowest draw here, since every gun but the pistol ignores presses until
    // its draw is over.
    run(1.6);
    return gun(slot);
  }
  // Presses `count` times, `spacing` seconds apart.
  void presses(Firearm& g, int count, double spacing) {
    for (int i = 0; i < count; ++i) {
      // The wait comes only between presses, so the last shot has just happened on return: 20
      // presses 0.04 s apart span 0.76 s, and callers time reloads from that moment.
      if (i > 0) run(spacing);
      g.fireSemi();
    }
  }
};

TEST_F(FirearmTest, DrawingInAFreshMatchLoadsTheMagazineFromTheTotal) {
  // The label reads magazine, then reserve. The pistol's total of 100 splits into 20 and 80, while
  // a total of 50 fills a magazine of 50 and leaves nothing.
  const std::pair<int, const char*> cases[] = {{1, "20 | 80"}, {2, "50 | 0"},     {3, "50 | 0"},
                                               {4, "50 | 10"}, {5, "50 | 0"},     {6, "5 | 0"},
                                               {0, "00"},      {7, "Grenade x 3"}};
  for (const auto& [slot, text] : cases) {
    SCOPED_TRACE(nameOf(slot));
    drawSlot(slot);
    EXPECT_EQ(ammoText(), text);
  }
}

TEST_F(FirearmTest, ALoadedMagazineSurvivesARedrawUntilItIsEmpty) {
  // With grenades left, the cycle would stop at the grenade slot after the launcher instead of
  // wrapping round to the knife.
  Static::numGrenade = 0;
  Firearm& launcher = ready(6);
  auto* manager = holder->getComponent<WeaponManager>();
  auto redraw = [&] {
    manager->changeWeapon();  // to the knife
    Static::bullet[5] += 5;   // rockets picked up meanwhile
    // The cycle moves on from this index, so 5 makes the next change land on slot 6 without
    // drawing the guns between.
    WeaponManager::currentIndexWeapon = 5;
    manager->changeWeapon();  // back to the launcher
    run(1.6);
  };
  presses(launcher, 2, 0.1);
  EXPECT_EQ(ammoText(), "3 | 0");
  redraw();
  EXPECT_EQ(ammoText(), "3 | 0") << "a magazine with rockets in it is kept as it was";
  // Shots come off the total as they are fired: 5 - 2 + 5 = 8, though the kept magazine still
  // shows 3 and no reserve.
  EXPECT_EQ(Static::bullet[5], 8);
  presses(launcher, 3, 0.1);
  EXPECT_EQ(ammoText(), "0 | 0");
  redraw();
  // The three shots bring the total from 8 to 5 and the pickup makes it 10, which splits into a
  // full magazine of 5 and 5 in reserve.
  EXPECT_EQ(ammoText(), "5 | 5") << "an empty one takes up everything the total holds";
}

TEST_F(FirearmTest, OnlyThePistolFiresWhileItIsBeingDrawn) {
  const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {4, false}, {5, false}, {6, false}};
  for (const auto& [slot, fires] : cases) {
    SCOPED_TRACE(nameOf(slot));
    Static::restoreStartValues();
    drawSlot(slot);
    // Two frames put the press well inside the draw.
    step(2);
    Firearm& g = gun(slot);
    ASSERT_TRUE(g.draw || slot == 1);
    const int before = g.bulletsLeft;
    g.fireSemi();
    EXPECT_EQ(g.bulletsLeft, fires ? before - 1 : before);
    EXPECT_EQ(activeWithTag(projectileOf(slot)), fires ? 1 : 0);
    run(1.6);
    g.fireSemi();
    // The pistol has spent two rounds by now, one during the draw and one after it; the others
    // only this one.
    EXPECT_EQ(g.bulletsLeft, fires ? before - 2 : before - 1) << "after the draw every gun fires";
    run(3.1);  // the shots fly out and return to the pool
  }
}

TEST_F(FirearmTest, RiflesKeepTheirRateThePistolAndLauncherFireOnEveryPress) {
  struct Case {
    int slot;
    double gap;
    int shots;
  };
  // The gaps lie on either side of the rifles' firing interval: 0.06 s is too soon for slots 3 and
  // 5, and 0.14 s is enough. The pistol and the launcher get a gap of a single frame.
  const Case cases[] = {{2, 0.06, 1}, {3, 0.06, 1}, {4, 0.08, 1}, {5, 0.06, 1},
                        {1, 0.02, 2}, {6, 0.02, 2}, {3, 0.14, 2}, {5, 0.14, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.slot) + " " + std::to_string(c.gap));
    Static::restoreStartValues();
    Firearm& g = ready(c.slot);
    // Shots are counted from here rather than from a full magazine, because slots 3 and 5 come up
    // twice and a partly used magazine survives the redraw.
    const int before = g.bulletsLeft;
    presses(g, 2, c.gap);
    EXPECT_EQ(before - g.bulletsLeft, c.shots);
    EXPECT_EQ(activeWithTag(projectileOf(c.slot)), c.shots);
    run(3.1);
  }
}

TEST_F(FirearmTest, ThePistolReloadsAMomentAfterItsTwentiethShot) {
  Firearm& pistol = ready(1);
  presses(pistol, 19, 0.02);
  // Each pistol shot checks the magazine 0.3 s later. This pause lets the first nineteen checks
  // pass with a round still loaded, so only the twentieth shot can start the reload.
  run(0.5);
  pistol.fireSemi();
  EXPECT_EQ(ammoText(), "0 | 80");
  // The two waits bracket the 0.3 s check, at 0.26 s and at 0.32 s after the last shot.
  run(0.26);
  EXPECT_FALSE(pistol.reloading);
  run(0.06);
  EXPECT_TRUE(pistol.reloading);
  // The reload itself takes about 3 s: the magazine is still empty 3.22 s after the last shot and
  // full by 3.42 s.
  run(2.9);
  EXPECT_EQ(ammoText(), "0 | 80");
  run(0.2);
  EXPECT_EQ(ammoText(), "20 | 60");
  EXPECT_FALSE(pistol.reloading);
  EXPECT_EQ(Static::bullet[0], 80) << "magazine plus reserve is the gun's total";
  EXPECT_EQ(played("Sounds/Reload"), 1);
  EXPECT_EQ(played("Sounds/Reload2"), 1);
}

TEST_F(FirearmTest, AReloadFillsTheMagazineFromWhatIsInReserve) {
  struct Case {
    int slot;
    int total;
    const char* drawn;
    double spacing;
    double refillAfter;  // seconds from the last shot (the pistol: from the first shot whose 0.3 s wait ends
                         // on an empty magazine)
    const char* empty;
    const char* refilled;
  };
  // The pistol's shots span 0.76 s. The one at 0.44 s checks at 0.74 s, with a round left; the one
  // at 0.48 s checks at 0.78 s and starts the reload, hence a refill a little over 3 s after the
  // last shot. The rockets are 2.1 s apart so that each 2 s tail ends before the next press and
  // only the last finds the magazine empty.
  const Case cases[] = {
      {1, 25, "20 | 5", 0.04, 3.05, "0 | 5", "5 | 0"},
      {4, 60, "50 | 10", 0.14, 3.0, "0 | 10", "10 | 0"},
      {5, 120, "50 | 70", 0.14, 3.0, "0 | 70", "50 | 20"},
      {6, 7, "5 | 2", 2.1, 3.0, "0 | 2", "2 | 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.slot));
    Static::restoreStartValues();
    // Totals are indexed from the first gun, one below the slot, and must be set before the draw,
    // which loads the magazine from them.
    Static::bullet[static_cast<std::size_t>(c.slot - 1)] = c.total;
    Firearm& g = ready(c.slot);
    EXPECT_EQ(ammoText(), c.drawn);
    presses(g, g.bulletsPerMag, c.spacing);
    EXPECT_EQ(ammoText(), c.empty);
    // The label is read 0.15 s before and 0.15 s after the expected refill, so a reload that is
    // early or late fails.
    run(c.refillAfter - 0.15);
    EXPECT_EQ(ammoText(), c.empty);
    run(0.3);
    EXPECT_EQ(ammoText(), c.refilled);
    // Magazine and reserve together must match the total after a partial refill too: the pistol's
    // 25 less 20 shots leaves 5 + 0.
    EXPECT_EQ(g.bulletsLeft + g.numBullet, Static::bullet[static_cast<std::size_t>(c.slot - 1)]);
    run(3.1);
  }
}

TEST_F(FirearmTest, AnEmptyGunClicksOnceAtATime) {
  for (int slot : {1, 3, 5, 6}) {
    SCOPED_TRACE(nameOf(slot));
    Static::restoreStartValues();
    Static::bullet[static_cast<std::size_t>(slot - 1)] = 0;
    audio->clearPlayLog();
    Firearm& g = ready(slot);
    EXPECT_EQ(ammoText(), "0 | 0");
    g.fireSemi();
    g.fireSemi();
    EXPECT_EQ(played("Sounds/EmptyClick"), 1);
    run(0.1);
    g.fireSemi();
    EXPECT_EQ(played("Sounds/EmptyClick"), 1) << "the first click is still playing";
    // Now 0.26 s after the first click, which has ended, so the next press may click again.
    run(0.16);
    g.fireSemi();
    EXPECT_EQ(played("Sounds/EmptyClick"), 2);
    EXPECT_EQ(activeWithTag(projectileOf(slot)), 0);
    EXPECT_EQ(played(g.soundFire), 0);
    const dl::PlayRecord* click = lastPlay("Sounds/EmptyClick");
    ASSERT_NE(click, nullptr);
    // The pistol's click comes from the gun itself; the others play through the holder.
    EXPECT_EQ(click->spatial, slot == 1);
    if (slot == 1) {
      EXPECT_LT(dl::distance(click->position, g.transform().position()), 1e-4f);
    }
  }
}

TEST_F(FirearmTest, EachShotKicksTheCamera) {
  struct Case {
    int slot;
    float before;
    std::vector<float> after;  // the kick right after each press
  };
  // The pistol's 5.0 drops to 1.2 and stays there on the second shot. The rifle adds 1.2 each
  // time, the two guns alternate 3.0 and 1.2, and the launcher adds 1.8.
  const Case cases[] = {
      {1, 5.0f, {1.2f, 1.2f}},        // the pistol sets its kick
      {3, 0.5f, {1.7f, 2.9f}},        // the rifle adds shockValue
      {5, 0.0f, {3.0f, 4.2f, 7.2f}},  // right gun, left gun, right gun
      {6, 0.25f, {2.05f, 3.85f, 5.65f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.slot));
    Static::restoreStartValues();
    Firearm& g = ready(c.slot);
    g.nextFireTime = -10.0f;
    // Set after the draw, whose frames would have worn it off. No frame runs between the presses
    // below, so the sums are exact.
    CNMouseLook::fireRateValue = c.before;
    for (float want : c.after) {
      g.nextFireTime = -10.0f;  // presses between frames, so the rate is waived by hand
      g.fireSemi();
      EXPECT_NEAR(CNMouseLook::fireRateValue, want, 1e-5f);
    }
    run(3.1);
  }
}

TEST_F(FirearmTest, TheDrawnFirearmWearsTheKickOffAndTheOtherWeaponsDoNot) {
  const std::pair<int, float> cases[] = {{1, 10.1f}, {2, 10.0f}, {5, 10.0f},
                                         {6, 10.0f}, {0, 0.0f},  {7, 0.0f}};
  for (const auto& [slot, perSecond] : cases) {
    SCOPED_TRACE(nameOf(slot));
    drawSlot(slot);
    CNMouseLook::fireRateValue = 1.0f;
    step();
    // One frame is 0.02 s, so the pistol takes off 0.202 and the other guns 0.2; the knife and the
    // grenade leave the kick alone.
    EXPECT_NEAR(CNMouseLook::fireRateValue, 1.0f - perSecond * 0.02f, 1e-5f);
    CNMouseLook::fireRateValue = 0.01f;
    step();
    EXPECT_NEAR(CNMouseLook::fireRateValue, 0.01f - perSecond * 0.02f, 1e-5f) << "it may end below zero";
    step();
    // The kick wears off only while it is above zero, so a gun's last frame can overshoot to -0.19
    // and nothing brings it back.
    EXPECT_NEAR(CNMouseLook::fireRateValue, 0.01f - perSecond * 0.02f, 1e-5f) << "and stays there";
  }
}

TEST_F(FirearmTest, RocketsFiredFasterThanTheirTailsReloadOnce) {
  Static::bullet[5] = 10;
  Firearm& launcher = ready(6);
  EXPECT_EQ(ammoText(), "5 | 5");
  for (int i = 0; i < 5; ++i) {
    if (i > 0) run(0.1);
    // Compared with the value just before the press, since the kick wears off during the 0.1 s
    // between rockets.
    const float kick = CNMouseLook::fireRateValue;
    launcher.fireSemi();
    EXPECT_NEAR(CNMouseLook::fireRateValue - kick, 1.8f, 1e-5f);
  }
  EXPECT_EQ(activeWithTag("BulletRocket"), 5);
  EXPECT_EQ(ammoText(), "0 | 5");
  // The five presses took 0.4 s, so this ends 1.9 s after the first one, just short of its tail.
  run(1.5);
  EXPECT_FALSE(launcher.reloading);
  run(0.15);  // the first tail ends 2 s after the first press and starts the reload
  EXPECT_TRUE(launcher.reloading);
  launcher.fireSemi();
  EXPECT_EQ(ammoText(), "0 | 5") << "presses during the reload do nothing";
  run(1.2);
  EXPECT_EQ(ammoText(), "5 | 0");
  // Outlasts the tails of the other four rockets, which end between 2.1 and 2.4 s after the first
  // press. A second reload would show in the play count.
  run(2.5);
  EXPECT_EQ(played("Sounds/Reload"), 1) << "the later tails found the reload running or done";
  EXPECT_EQ(ammoText(), "5 | 0");
}

TEST_F(FirearmTest, WithTheAmmunitionLabelGoneEveryWeaponStillDrawsAndAttacks) {
  world.destroy(ammo->object());
  step();
  EXPECT_FALSE(CNController::textAmmo) << "the label's reference went with it";
  const std::pair<int, const char*> cases[] = {
      {0, "MeleeAttackStart"}, {1, "fireSemi"}, {3, "fireSemi"}, {6, "fireSemi"}, {7, "ThrowGrenadeStart"}};
  for (const auto& [slot, attack] : cases) {
    SCOPED_TRACE(nameOf(slot));
    Static::restoreStartValues();
    drawSlot(slot);
    run(1.6);
    // Sent by name, since the knife and the grenade are no firearms and answer to different
    // messages.
    world.sendMessage(weapon(nameOf(slot)), attack);
    run(2.1);
    if (slot >= 1 && slot <= 6) {
      EXPECT_EQ(gun(slot).bulletsLeft, gun(slot).bulletsPerMag - 1);
    }
    if (slot == 7) {
      EXPECT_EQ(Static::numGrenade, kInitialGrenades - 1);
    }
    run(3.1);
  }
}

class EmptyPoolTest : public FirearmTest {
 protected:
  // Replaces the pool with a single projectile of each kind, so a second shot finds none free
  // while the first is in flight.
  void SetUp() override {
    FirearmTest::SetUp();
    makePool({{"Weapons/Bullet", 1, false}, {"Weapons/BulletRocket", 1, false}});
  }
};

TEST_F(EmptyPoolTest, WithNoFreeProjectileAShotSoundsButSpendsNothing) {
  for (int slot : {1, 3, 5, 6}) {
    SCOPED_TRACE(nameOf(slot));
    Static::restoreStartValues();
    audio->clearPlayLog();
    Firearm& g = ready(slot);
    g.fireSemi();
    const std::string afterFirst = ammoText();
    const float kick = CNMouseLook::fireRateValue;
    // Past every gun's firing interval but far short of the projectile's return, so the second
    // press is refused by the pool and not by the rate.
    run(0.14);
    g.fireSemi();
    EXPECT_EQ(played(g.soundFire), 2) << "the second shot still sounds";
    EXPECT_EQ(activeWithTag(projectileOf(slot)), 1);
    EXPECT_EQ(ammoText(), afterFirst);
    EXPECT_EQ(g.bulletsLeft + g.numBullet, Static::bullet[static_cast<std::size_t>(slot - 1)]);
    // At most rather than equal, because the kick goes on wearing off during the wait.
    EXPECT_LE(CNMouseLook::fireRateValue, kick) << "no kick without a shot";
    run(3.1);  // the one projectile comes back
    g.nextFireTime = -10.0f;
    g.fireSemi();
    EXPECT_EQ(activeWithTag(projectileOf(slot)), 1) << "and can be fired again";
    run(3.1);
  }
}

TEST_F(FirearmTest, TheMuzzleFlashShowsOnTheShotFrameOnly) {
  for (int slot : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(nameOf(slot));
    Firearm& g = ready(slot);
    EXPECT_FALSE(g.muzzleFlash->enabled());
    // The flash lasts for the frame of the shot, so the press has to happen within the step whose
    // end is examined.
    g.invoke("fireSemi", 0.0f);  // pressed inside a frame, as a button would
    step();
    EXPECT_TRUE(g.muzzleFlash->enabled());
    EXPECT_TRUE(g.muzzleLight->enabled());
    if (auto* two = dynamic_cast<TwoGun*>(&g)) {
      EXPECT_TRUE(two->muzzleFlash2->enabled()) << "both guns flash together";
      EXPECT_TRUE(two->muzzleLight2->enabled());
    }
    step();
    EXPECT_FALSE(g.muzzleFlash->enabled());
    EXPECT_FALSE(g.muzzleLight->enabled());
    run(3.1);
  }
}

TEST_F(FirearmTest, TheTwoGunsTakeTurnsAndEachFiresFromItsOwnMuzzle) {
  // The cast relies on slot 5 holding the two-gun script.
  auto& two = static_cast<TwoGun&>(ready(5));
  const dl::MeshRenderer* expected[] = {two.muzzleFlash, two.muzzleFlash2, two.muzzleFlash};
  // Shots leave from the muzzle as the arms' rig holds it, whatever place the screen's shape
  // gives the drawn arms.
  const dl::Transform* arms = two.transform().find("Arms");
  ASSERT_NE(arms, nullptr);
  for (const dl::MeshRenderer* muzzle : expected) {
    // Takes the muzzle's place within the arms and applies the gun's transform to it, which leaves
    // out the arms' own offset, turn and stretch.
    const dl::Vec3 origin =
        two.transform().transformPoint(arms->inverseTransformPoint(muzzle->transform().position()));
    two.nextFireTime = -10.0f;
    two.fireSemi();
    int atMuzzle = 0;
    for (dl::SceneObject* b : world.findAllWithTag("Bullet"))
      atMuzzle += dl::distance(b->transform().position(), origin) < 1e-4f;
    // Checked before any frame runs, while the new bullet is still at its origin. The step below
    // moves it away, or the third shot would find the first one's bullet at the same muzzle.
    EXPECT_EQ(atMuzzle, 1);
    step();
  }
}

TEST_F(FirearmTest, APickupNoticeGrowsTheDrawnGunsReserve) {
  Firearm& pistol = ready(1);
  world.sendMessage(pistol.object(), "updateBullet", 80);
  // The notice only raises the reserve, 80 + 80 = 160; the magazine stays at 20.
  EXPECT_EQ(ammoText(), "20 | 160");
  EXPECT_EQ(Static::bullet[0], 100) << "the pickup itself adds to the total";
}

}  // namespace
}  // namespace game
