// The draw of a gun seen on the first map: the arms' draw clip lasts exactly the gun's draw
// time, so the gun comes into aim as it becomes ready; arms without the clip raise the weapon
// from below instead, over the same time.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/SceneObject.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

class DrawShownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    manager = m.world().find("WeaponAnim")->getComponent<WeaponManager>();
    ASSERT_NE(manager, nullptr);
  }
  // The named gun, not yet drawn.
  Firearm& gun(const char* name) {
    dl::SceneObject* o = nullptr;
    for (dl::SceneObject* w : manager->weaponArr)
      if (w && w->name() == name) o = w;
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<Firearm>();
  }
  void drawNow(const char* name) {
    while (!WeaponManager::currentWeapon || WeaponManager::currentWeapon->name() != name)
      manager->changeWeapon();
  }
  int framesOf(float seconds) const { return static_cast<int>(seconds / test::MatchFixture::kFrame + 0.5f); }

  test::MatchFixture m{"scene01a"};
  WeaponManager* manager = nullptr;
};

TEST_F(DrawShownTest, TheDrawClipLastsTheDrawTime) {
  struct Case {
    const char* weapon;
    const char* clip;
  };
  for (const Case& c : {Case{"Ak47", "draw"}, Case{"2Gun", "draw"}, Case{"ShotGun", "draw1"}}) {
    SCOPED_TRACE(c.weapon);
    drawNow(c.weapon);
    const Firearm& g = *WeaponManager::currentWeapon->getComponent<Firearm>();
    dl::AnimationState* state = g.weaponAnim->state(c.clip);
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->length() / state->speed(), g.drawTime, 1e-4f) << "the clip spans the draw";
    EXPECT_GT(g.drawTime, state->length()) << "longer than the clip's own length";
    m.frames(framesOf(g.drawTime) - 3);
    EXPECT_TRUE(g.weaponAnim->isPlaying(c.clip)) << "still rising just before the gun is ready";
    EXPECT_TRUE(g.drawBlocksFire());
    m.frames(5);
    EXPECT_FALSE(g.weaponAnim->isPlaying(c.clip)) << "in aim once it is ready";
    EXPECT_FALSE(g.drawBlocksFire());
  }
}

TEST_F(DrawShownTest, ArmsWithoutADrawClipRaiseTheWeaponOverTheDraw) {
  Firearm& rifle = gun("Ak47");
  rifle.weaponAnim = nullptr;  // arms that cannot show a draw of their own
  const dl::Vec3 rest = rifle.transform().localPosition();
  drawNow("Ak47");
  m.frames(1);
  const float start = rifle.transform().localPosition().y;
  EXPECT_LT(start, rest.y - rifle.drawDrop * 0.8f) << "from below";
  m.frames(framesOf(rifle.drawTime * 0.5f));
  const float half = rifle.transform().localPosition().y;
  EXPECT_GT(half, start);
  EXPECT_LT(half, rest.y - 1e-3f) << "still on its way up halfway through";
  m.frames(framesOf(rifle.drawTime * 0.5f) + 2);
  EXPECT_FLOAT_EQ(rifle.transform().localPosition().y, rest.y) << "in place when ready";
  EXPECT_FALSE(rifle.drawBlocksFire());
  // A draw during the rise starts it again from below and still ends in place.
  manager->changeWeapon();
  while (WeaponManager::currentWeapon->name() != "Ak47") manager->changeWeapon();
  m.frames(framesOf(rifle.drawTime * 0.3f));
  manager->changeWeapon();
  while (WeaponManager::currentWeapon->name() != "Ak47") manager->changeWeapon();
  m.frames(framesOf(rifle.drawTime) + 2);
  EXPECT_FLOAT_EQ(rifle.transform().localPosition().y, rest.y);
}

TEST_F(DrawShownTest, ThePistolShowsNoDrawThatBlocksIt) {
  drawNow("Pistol");
  m.frames(2);
  const Firearm& pistol = *WeaponManager::currentWeapon->getComponent<Firearm>();
  EXPECT_TRUE(pistol.draw) << "its draw runs";
  EXPECT_FALSE(pistol.drawBlocksFire()) << "yet it fires meanwhile";
}

}  // namespace
}  // namespace game
