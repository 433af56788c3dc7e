// Enemy shots in flight: what a bullet hurts and leaves where it lands, the shell's small blast
// that only the player feels, the return to the pool; and the player's own weapons on a soldier.
#include "game/enemies/BulletEnemy.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/base/PoolKeys.h"
#include "game/enemies/AI.h"
#include "game/match/CNController.h"
#include "game/match/HurtFeedback.h"
#include "game/match/ObjectPooler.h"
#include "game/weapons/Knife.h"
#include "game/weapons/WeaponSupport.h"
#include "tests/game/enemies/SoldierWorld.h"

namespace game {
namespace {

constexpr float kShotForce = 6000.0f;

class EnemyShotTest : public SoldierWorld {
 protected:
  // A floor and the player at the origin, looking down +Z, one frame run.
  CNController& arena() {
    floor();
    bake();
    CNController& p = player({0.0f, 0.0f, 0.0f});
    frame();
    return p;
  }
  int bulletDamage() { return res.loadTemplate("Enemies/BulletEnemy")->getComponent<BulletEnemy>()->damage; }
  // An enemy shot from `from` toward `to`, pushed as a soldier pushes it.
  dl::SceneObject* fire(const dl::Vec3& from, const dl::Vec3& to, bool shell = false) {
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    dl::SceneObject* shot = pool ? pool->GetPooledObject(pool::kBulletEnemy) : nullptr;
    if (!shot) return nullptr;
    shot->getComponent<BulletEnemy>()->bulletType =
        shell ? MyBullet::BulletType::Rocket : MyBullet::BulletType::Normal;
    return launchFromPool(pool::kBulletEnemy, from, glm::normalize(to - from) * kShotForce);
  }
  HitProbe& probe(dl::SceneObject& o) { return o.addComponent<HitProbe>(); }
  // The effect of that key in use, nearest `at`, or nullptr.
  dl::SceneObject* effectNear(const std::string& key, const dl::Vec3& at, float within) {
    for (dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
      if (o->compareTag(key) && o->activeSelf() && glm::distance(o->transform().position(), at) < within)
        return o;
    return nullptr;
  }
};

TEST_F(EnemyShotTest, ABulletThatHitsThePlayerHurtsHimAndLeavesBlood) {
  CNController& p = arena();
  dl::SceneObject* shot = fire({0.0f, 1.5f, 20.0f}, {0.0f, 1.3f, 0.0f});
  ASSERT_NE(shot, nullptr);
  seconds(0.3);
  EXPECT_EQ(p.hp, 800 - bulletDamage());
  EXPECT_EQ(CNController::textHP->text, std::to_string(800 - bulletDamage()) + "/800");
  EXPECT_FALSE(shot->activeSelf()) << "back in the pool";
  EXPECT_NE(effectNear("Blood", {0.0f, 1.4f, 0.4f}, 0.6f), nullptr);
  EXPECT_EQ(activeWithTag("Smoke"), 0);
}

TEST_F(EnemyShotTest, ABulletThatHurtsThePlayerPointsTheHudAtItsShooter) {
  struct Case {
    const char* name;
    dl::Vec3 from;
    float bearing;  // degrees round the view: 0 ahead, 90 right
    bool shell = false;
  };
  const Case cases[] = {{"front", {0.0f, 1.5f, 20.0f}, 0.0f},
                        {"left", {-20.0f, 1.5f, 0.0f}, -90.0f},
                        {"right", {20.0f, 1.5f, 0.0f}, 90.0f},
                        {"behind", {0.0f, 1.5f, -20.0f}, 180.0f},
                        {"a shell from the right", {20.0f, 1.5f, 0.0f}, 90.0f, true}};
  CNController& p = arena();
  ASSERT_NE(HurtFeedback::ins.get(), nullptr);
  HurtFeedback& hud = *HurtFeedback::ins;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    movePlayer({0.0f, 0.0f, 0.0f});  // each hit shoves the body a little
    frame();
    const int before = p.hp;
    dl::SceneObject* shot = fire(c.from, {0.0f, 1.3f, 0.0f}, c.shell);
    ASSERT_NE(shot, nullptr);
    shot->getComponent<BulletEnemy>()->setOrigin(c.from);  // as the soldier does after its launch
    seconds(0.3);
    ASSERT_LT(p.hp, before) << "the shot landed";
    EXPECT_TRUE(hud.indicatorShown());
    const float b = hud.lastBearing();
    EXPECT_NEAR(std::abs(b) > 179.0f ? std::abs(b) : b, c.bearing, 3.0f);
    seconds(1.2);
  }
  // A shot launched with no shooter given only flashes.
  movePlayer({0.0f, 0.0f, 0.0f});
  frame();
  dl::SceneObject* shot = fire({-20.0f, 1.5f, 0.0f}, {0.0f, 1.3f, 0.0f}, false);
  ASSERT_NE(shot, nullptr);
  seconds(0.3);
  EXPECT_TRUE(hud.flashing());
  EXPECT_FALSE(hud.indicatorShown()) << "a pooled shot forgets the shooter of its last flight";
}

TEST_F(EnemyShotTest, ABulletThatHitsAnythingElseSendsItsDamageAndLeavesSmoke) {
  arena();
  for (const char* tag : {"Terrain", "Enemy1", "Untagged"}) {
    SCOPED_TRACE(tag);
    dl::SceneObject& target = box({10.0f, 1.5f, 10.0f}, {2.0f, 3.0f, 0.4f}, tag);
    HitProbe& hits = probe(target);
    dl::SceneObject* shot = fire({10.0f, 1.5f, 25.0f}, {10.0f, 1.5f, 10.0f});
    ASSERT_NE(shot, nullptr);
    seconds(0.3);
    EXPECT_EQ(hits.hits, std::vector<int>{bulletDamage()}) << "whatever it hit, another enemy included";
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_NE(effectNear("Smoke", {10.0f, 1.5f, 10.2f}, 0.5f), nullptr);
    EXPECT_EQ(activeWithTag("Blood"), 0);
    world.destroy(target);
    seconds(1.5);  // the smoke runs out
  }
  EXPECT_EQ(CNController::ins->hp, 800);
}

TEST_F(EnemyShotTest, AShellHurtsOnlyThePlayerAndOnlyWithinAMetre) {
  struct Case {
    float gap;  // from the burst to the player's body
    bool hurts;
  };
  CNController& p = arena();
  // Soldiers beside the player, well inside any blast: shells never hurt them.
  dl::SceneObject& comrade = box({0.9f, 1.0f, 0.0f}, {0.3f, 2.0f, 0.3f}, "Enemy1");
  HitProbe& comradeHits = probe(comrade);
  int expected = p.hp;
  for (const Case& c : {Case{0.9f, true}, Case{1.1f, false}}) {
    SCOPED_TRACE(c.gap);
    // A shell dropped on the floor beside the player. The player's capsule (radius 0.4) runs from
    // 0.4 m to 1.6 m up its axis; the shell bursts 0.05 m above the floor.
    const float axis = 0.4f + c.gap;
    const float across = std::sqrt(axis * axis - 0.35f * 0.35f);
    dl::SceneObject* shell = fire({-across, 3.0f, 0.0f}, {-across, 0.0f, 0.0f}, true);
    ASSERT_NE(shell, nullptr);
    seconds(0.2);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_GE(activeWithTag("Explosion"), 1);
    if (c.hurts) expected -= bulletDamage();
    EXPECT_EQ(p.hp, expected) << "the player once, or not at all";
    seconds(4.0);
  }
  EXPECT_TRUE(comradeHits.hits.empty());
}

TEST_F(EnemyShotTest, AnUnspentShotComesBackAfterItsLifetime) {
  arena();
  dl::SceneObject* shot = fire({0.0f, 30.0f, 0.0f}, {0.0f, 60.0f, 40.0f});
  ASSERT_NE(shot, nullptr);
  seconds(2.9);
  EXPECT_TRUE(shot->activeSelf());
  seconds(0.15);
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(ObjectPooler::SharedInstance->GetPooledObject(pool::kBulletEnemy), shot)
      << "free for the next shot";
}

TEST_F(EnemyShotTest, WithNoFreeEffectTheHitStillHurts) {
  CNController& p = arena();
  for (dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
    if (o->compareTag("Blood")) world.destroy(*o);
  frame();
  fire({0.0f, 1.5f, 20.0f}, {0.0f, 1.3f, 0.0f});
  // The pool may make a fresh copy; either way the damage is dealt.
  seconds(0.3);
  EXPECT_EQ(p.hp, 800 - bulletDamage());
}

// ---- the player's weapons on a soldier ------------------------------------------------------

TEST_F(EnemyShotTest, ThePlayersBulletHurtsASoldierAndLeavesBlood) {
  arena();
  AI& ai = soldier({0.0f, 0.0f, 15.0f});
  ai.rangeAttack = -10.0f;  // blind (none left after the level's 10 m), so it stands
  frames(2);
  ASSERT_EQ(ai.state, AI::State::IDLE);
  const int bullet = res.loadTemplate("Weapons/Bullet")->getComponent<MyBullet>()->damage;
  launchFromPool(pool::kBullet, {0.0f, 1.4f, 1.0f}, dl::Vec3(0.0f, 0.0f, kShotForce));
  seconds(0.2);
  EXPECT_EQ(ai.hhp, 120 - bullet);
  EXPECT_EQ(ai.state, AI::State::GOTOLASTESTTARGET) << "hit while standing, it gives chase";
  EXPECT_NE(effectNear("Blood", {0.0f, 1.4f, 14.4f}, 0.8f), nullptr);
}

TEST_F(EnemyShotTest, TheKnifeCutsASoldierDownInOneStroke) {
  arena();
  AI& ai = soldier({0.0f, 0.0f, 2.0f});
  ai.rangeAttack = -10.0f;
  frame();
  ASSERT_EQ(ai.state, AI::State::IDLE);
  Knife* knife = world.findObjectOfType<Knife>();
  ASSERT_NE(knife, nullptr) << "the player's holder draws the knife first";
  seconds(1.5);  // drawn
  knife->MeleeAttackStart();
  seconds(0.7);
  EXPECT_EQ(ai.state, AI::State::DEAD) << "300 against 120 hit points";
  EXPECT_EQ(activeWithTag("Blood"), 0) << "the knife bleeds only what is tagged Enemy";
}

}  // namespace
}  // namespace game
