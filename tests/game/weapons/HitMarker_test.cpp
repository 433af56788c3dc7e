// The hit marker on the crosshair: the player's bullets, rockets and knife light it (and its
// tick sound) when what they reach is an enemy, never for walls; it fades after its time.
#include "game/match/HitMarker.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/Knife.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

// Fires real weapons at tagged boxes and reads the marker's counter, its tick images and the sound
// log to see whether a hit was marked. A hit travels from the knife, bullet or rocket to the
// marker, which is reached through HitMarker::ins, so SetUp must build one before a weapon fires.
// The counter and the sound log add up over time, so the test that loops over tags clears both for
// each case.
constexpr const char* kTick = "Sounds/HitMarker";

class HitMarkerTest : public WeaponScene {
 protected:
  void SetUp() override {
    WeaponScene::SetUp();
    // The HUD's marker as the canvas holds it: a flat source and four tick images below.
    dl::SceneObject& o = world.createObject("HitMarker");
    // The source must stay silent by itself, so that a logged tick can be put down to a hit.
    o.addComponent<dl::AudioSource>().playOnAwake = false;
    for (int i = 0; i < 4; ++i)
      ticks.push_back(&world.createObject("Tick", &o.transform()).addComponent<dl::Image>());
    marker = &o.addComponent<HitMarker>();
    marker->hitSound = kTick;
    // The fade test's waits rest on this value: 0.1 s is halfway and 0.22 s is past the end.
    marker->showTime = 0.2f;
  }
  // The 1.6 s wait lets the draw finish, so the gun can fire as soon as it is returned.
  Firearm& ready(int slot, const char* name) {
    drawSlot(slot);
    run(1.6);
    return script<Firearm>(name);
  }
  float alpha() const { return ticks.front()->color.a; }
  // True when all four images are enabled; one disabled image is enough to make it false.
  bool ticksOn() const {
    for (const dl::Image* t : ticks)
      if (!t->enabled()) return false;
    return true;
  }

  HitMarker* marker = nullptr;
  std::vector<dl::Image*> ticks;
};

TEST_F(HitMarkerTest, ABulletMarksEnemiesOnlyOncePerHit) {
  struct Case {
    const char* tag;
    bool marks;
  };
  const Case cases[] = {{"Enemy", true},     {"Enemy1", true},  {"Enemy3", true},
                        {"Boss", true},      {"BigBoss", true}, {"Terrain", false},
                        {"Untagged", false}, {"Player", false}, {"Item", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    audio->clearPlayLog();
    marker->shown = 0;
    Firearm& gun = ready(3, "M4a1");
    dl::SceneObject& target = box("Target", c.tag, {0.0f, 1.6f, 12.0f}, {3.0f, 3.0f, 1.0f});
    gun.fireSemi();
    run(0.2);
    // Arrival is checked first, so a count of 0 below comes from the tag and not from a missed
    // shot.
    ASSERT_EQ(probeOf(target).hits.size(), 1u) << "the bullet arrived";
    EXPECT_EQ(marker->shown, c.marks ? 1 : 0);
    EXPECT_EQ(played(kTick), c.marks ? 1 : 0);
    world.destroy(target);
    // Long enough for the 0.2 s marker and the hit effect to run out before the next case.
    run(1.5);
    EXPECT_FALSE(marker->visible());
  }
}

TEST_F(HitMarkerTest, TheMarkerShowsAtFullStrengthAndFadesOutInItsTime) {
  Firearm& gun = ready(3, "M4a1");
  EXPECT_FALSE(ticksOn()) << "hidden until a hit";
  box("Target", "Enemy1", {0.0f, 1.6f, 4.0f}, {3.0f, 3.0f, 1.0f});
  gun.fireSemi();
  while (marker->shown == 0 && now() < 60.0) step();
  // Stepping one frame at a time stops right at the hit, so the alpha below is read before much of
  // the fade has passed.
  ASSERT_EQ(marker->shown, 1);
  EXPECT_TRUE(ticksOn());
  EXPECT_GT(alpha(), 0.85f);
  run(0.1);
  EXPECT_TRUE(ticksOn());
  EXPECT_GT(alpha(), 0.2f);
  // An even fade would stand at 0.5 here; the bounds 0.2 and 0.8 leave room for frame rounding.
  EXPECT_LT(alpha(), 0.8f) << "halfway through it is fading";
  run(0.12);
  EXPECT_FALSE(marker->visible());
  EXPECT_FALSE(ticksOn());
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(HitMarkerTest, AnEnemyPartCountsThroughItsAncestorsTag) {
  dl::SceneObject& soldier = world.createObject("Soldier");
  soldier.setTag("Enemy2");
  // The limb's own tag earns no mark, so the one expected below must come from the parent's
  // "Enemy2".
  dl::SceneObject& arm = box("Arm", "Untagged", {0.0f, 1.6f, 2.0f}, {1.0f, 1.0f, 1.0f});
  arm.transform().setParent(&soldier.transform());
  drawSlot(0);
  run(1.1);
  Knife& k = script<Knife>("Knife");
  k.MeleeAttackStart();
  run(0.6);
  ASSERT_EQ(probeOf(arm).hits.size(), 1u);
  EXPECT_EQ(marker->shown, 1) << "the knife's cut on a soldier's limb";
  EXPECT_EQ(played(kTick), 1);
}

TEST_F(HitMarkerTest, ARocketBlastMarksOnceHoweverManyEnemiesItCatches) {
  Firearm& launcher = ready(6, "ShotGun");
  // The wall's face is at z = 9.5, where the rocket bursts. The two enemies stand 1.3 to either
  // side, off its path but within the blast.
  box("Wall", "Terrain", {0.0f, 1.6f, 10.0f}, {6.0f, 6.0f, 1.0f});
  box("Left", "Enemy", {-1.3f, 1.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  box("Right", "Enemy1", {1.3f, 1.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  launcher.fireSemi();
  run(0.4);
  EXPECT_EQ(activeWithTag("Explosion"), 1);
  EXPECT_EQ(marker->shown, 1);
  EXPECT_EQ(played(kTick), 1);
}

TEST_F(HitMarkerTest, ABlastOnlyAWallCatchesMarksNothing) {
  Firearm& launcher = ready(6, "ShotGun");
  box("Wall", "Terrain", {0.0f, 1.6f, 10.0f}, {6.0f, 6.0f, 1.0f});
  box("Crate", "Untagged", {1.3f, 1.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  launcher.fireSemi();
  run(0.4);
  // Shows that the rocket did burst, so the zeros below are about what it caught.
  EXPECT_EQ(activeWithTag("Explosion"), 1);
  EXPECT_EQ(marker->shown, 0);
  EXPECT_EQ(played(kTick), 0);
}

TEST_F(HitMarkerTest, WithoutAHudMarkerAHitStillHurts) {
  world.destroy(marker->object());
  // The step lets the destruction take effect before the shared pointer is read.
  step();
  EXPECT_EQ(HitMarker::ins.get(), nullptr);
  Firearm& gun = ready(3, "M4a1");
  dl::SceneObject& target = box("Target", "Enemy1", {0.0f, 1.6f, 6.0f}, {3.0f, 3.0f, 1.0f});
  gun.fireSemi();
  run(0.2);
  // The damage must arrive even though there is no marker to notify.
  EXPECT_EQ(probeOf(target).hits.size(), 1u);
  EXPECT_EQ(played(kTick), 0);
}

}  // namespace
}  // namespace game
