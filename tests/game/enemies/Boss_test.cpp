// The endless boss in a stepped corner of real physics, navigation, clips and HUD: when it sees
// the player, when it can be hurt, the ground slam, the pumpkin volley, the floating health bar,
// its death with its rewards, and what its templates must hold for all of that.
#include <cmath>
#include <set>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MinimapMarker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/EndlessTally.h"
#include "game/base/LanguageManager.h"
#include "game/base/Layers.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/economy/BrawnManager.h"
#include "game/enemies/BulletEnemy.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "game/weapons/WeaponSupport.h"
#include "tests/game/enemies/BossWorld.h"

namespace game {

// Binds the message name to the method, so the boss's report by name ends up in `delays`.
DL_REGISTER_COMPONENT(BossKillReceiver, dl::Behaviour) {
  t.message("checkTotalKilledEnemy", &BossKillReceiver::checkTotalKilledEnemy);
}

using STATEBOSS = AIBigBoss::STATEBOSS;

namespace {

dl::Vec3 flat(dl::Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Distance on the ground plane, so a boss in mid-jump or the height of the player's transform does
// not count.
float flatDistance(const dl::Vec3& a, const dl::Vec3& b) {
  return glm::length(flat(a - b));
}

}  // namespace

// ---- the fixture -------------------------------------------------------------------------------

void BossWorld::SetUp() {
  // The base goes first. BrawnManager is then pointed at the test's store and clock before its
  // instance is reset, so no coins held from an earlier test are carried into this one.
  SoldierWorld::SetUp();
  BossKillReceiver::staticType();
  BrawnManager::UseServices(prefs, clock);
  BrawnManager::ResetInstance();
  EndlessTally::totalEnemy = 10;
}

// The coin holder was given this fixture's clock, which dies with the fixture, so its instance is
// dropped here before the base is taken down.
void BossWorld::TearDown() {
  BrawnManager::ResetInstance();
  EndlessTally::totalEnemy = 10;
  SoldierWorld::TearDown();
}

// The floor must exist before it is baked. The patrol points are bare objects with no collider, so
// they can follow the bake without changing the navmesh.
void BossWorld::field() {
  floor();
  bake();
  for (const dl::Vec3& p :
       {dl::Vec3(-20, 0, -20), dl::Vec3(20, 0, -20), dl::Vec3(-20, 0, 20), dl::Vec3(20, 0, 20)}) {
    dl::SceneObject& o = world.createObject("PatrolPoint");
    o.transform().setPosition(p);
    patrol.push_back(&o);
  }
}

CNController& BossWorld::bossPlayer(const dl::Vec3& feet) {
  // Reuses a pool that is already there. A new one gets its pumpkin entry at once, before any
  // frame runs, because an entry added after the copies are made would come too late.
  if (!ObjectPooler::SharedInstance) {
    dl::SceneObject* pool = res.instantiate("Match/Pool");
    EXPECT_NE(pool, nullptr);
    // The endless pool's pumpkin entry; the copies are made on the pool's first frame.
    ObjectPoolItem pumpkins;
    pumpkins.objectToPool = "Enemies/BossPumpkin";
    pumpkins.amountToPool = 6;
    pool->getComponent<ObjectPooler>()->itemsToPool.push_back(pumpkins);
  }
  return player(feet);
}

AIBigBoss& BossWorld::boss(const dl::Vec3& feet, float yawDegrees) {
  dl::SceneObject* o =
      res.instantiate("Enemies/BigBoss", feet, dl::fromEulerDegrees(dl::Vec3(0.0f, yawDegrees, 0.0f)));
  EXPECT_NE(o, nullptr);
  AIBigBoss& b = *o->getComponent<AIBigBoss>();
  b.patrolPos = patrol;  // as the map sets them
  return b;
}

// Call this before the boss dies, since its death report is sent to an object of this name.
BossKillReceiver& BossWorld::spawner() {
  return world.createObject("SpawEnemy").addComponent<BossKillReceiver>();
}

// The forward vector is flattened and normalised again, so a tilt of the boss does not shorten the
// distance. The point returned is at height 0.
dl::Vec3 BossWorld::ahead(const AIBigBoss& b, float metres) const {
  const dl::Transform& t = b.transform();
  return flat(t.position()) + glm::normalize(flat(t.forward())) * metres;
}

// With x and z at exactly 0, the horizontal distance to the player is `metres` itself with no
// rounding, which the slam test compares with ==. The height is kept so that a jump under way is
// not cut off.
void BossWorld::holdBesideBoss(AIBigBoss& b, float metres) {
  b.transform().setPosition({0.0f, b.transform().position().y, 0.0f});
  movePlayer({metres, 0.0f, 0.0f});
}

bool BossWorld::untilCharging(AIBigBoss& b, double limit) {
  return runUntil([&] { return b.state == STATEBOSS::ATTACK; }, limit);
}

// Reads the pool's own list, so objects that are put away can be counted too when activeOnly is
// false. Without a pool the result is empty.
std::vector<dl::SceneObject*> BossWorld::pooled(std::string_view tag, bool activeOnly) const {
  std::vector<dl::SceneObject*> out;
  if (ObjectPooler::SharedInstance)
    for (dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
      if (o->compareTag(tag) && (!activeOnly || o->activeSelf())) out.push_back(o);
  return out;
}

CNController& BossWorld::controller() const {
  return *playerObject->getComponent<CNController>();
}

namespace {

// ---- templates ---------------------------------------------------------------------------------

class BossTemplates : public BossWorld {};

// Checks the template's data, not its behaviour: a missing component or a reference to the wrong
// object here would show up in the other tests as a fault that is hard to trace.
TEST_F(BossTemplates, TheBossCarriesWhatItsBehaviourNeeds) {
  dl::SceneObject* proto = res.loadTemplate("Enemies/BigBoss");
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(proto->tag(), tags::kBigBoss);
  AIBigBoss* ai = proto->getComponent<AIBigBoss>();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->hp, 200);
  EXPECT_EQ(ai->deadBody, "Enemies/BigBossDead");
  EXPECT_EQ(ai->healthBar, "UI/BossHealthBar");
  EXPECT_EQ(ai->hahaSound, "Sounds/BossLaugh");
  // Compares pointers: the field must refer to the Animation on this same template.
  EXPECT_EQ(ai->anim, proto->getComponent<dl::Animation>());
  EXPECT_NE(proto->getComponent<dl::NavAgent>(), nullptr);
  EXPECT_NE(proto->getComponent<dl::RigidBody>(), nullptr);
  EXPECT_NE(proto->getComponent<dl::SphereCollider>(), nullptr);
  EXPECT_NE(proto->getComponent<dl::CapsuleCollider>(), nullptr);
  EXPECT_NE(proto->getComponent<dl::AudioSource>(), nullptr);

  // Child 1 is the eye point, and the one the template names.
  ASSERT_GE(proto->transform().childCount(), 2);
  EXPECT_EQ(proto->transform().child(1)->object().name(), "lookPos");
  EXPECT_EQ(ai->lookPos, &proto->transform().child(1)->object());

  // The "attack" clip's bone carries the arms.
  ASSERT_NE(ai->bone, nullptr);
  EXPECT_NE(ai->bone->transform().find("Chest/RightShoulder/RightUpperArm"), nullptr);

  // The sight line ignores every kind of shot.
  const auto mask = static_cast<dl::LayerMask>(ai->layerMask);
  // A shot in flight between the boss and the player would otherwise count as an obstacle and hide
  // him.
  for (int layer : {dl::kIgnoreRaycastLayer, layers::kPlayerShot, layers::kEnemyShot, layers::kBossShot})
    EXPECT_EQ(mask & dl::layerBit(layer), 0u) << "layer " << layer;
  // The default layer has to stay in the mask, or walls would no longer block the view.
  EXPECT_NE(mask & dl::layerBit(layers::kDefault), 0u);

  // A bigger dot than a regular enemy's, in another colour.
  dl::MinimapMarker* marker = proto->getComponent<dl::MinimapMarker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_GT(marker->size, 1.0f);
  EXPECT_GT(glm::length(marker->color - dl::Color(0.9f, 0.15f, 0.1f, 1.0f)), 0.3f) << "not the enemies' red";
}

TEST_F(BossTemplates, AMapNamesThePatrolPointsByPath) {
  // As a map writes its boss: an instance of the template whose list points at scene objects.
  const char* scene = R"({"objects": [
    {"name": "BossPatrol", "children": [
      {"name": "P0", "position": [5, 0, 5]}, {"name": "P1", "position": [-5, 0, 5]}]},
    {"template": "Enemies/BigBoss", "name": "BigBoss", "position": [0, 0, -5],
     "overrides": [{"path": "", "component": "AIBigBoss",
                    "fields": {"patrolPos": ["BossPatrol/P0", "BossPatrol/P1"]}}]}]})";
  std::vector<dl::SceneObject*> roots;
  // A false result means the text was built without an error.
  ASSERT_FALSE(res.buildFromText(scene, "bossmap.json", world.activeScene(), &roots));
  for (dl::SceneObject* r : roots) world.finishConstruction(*r);
  dl::SceneObject* o = world.find("BigBoss");
  ASSERT_NE(o, nullptr);
  const AIBigBoss& b = *o->getComponent<AIBigBoss>();
  ASSERT_EQ(b.patrolPos.size(), 2u);
  // The list is written as path strings and must arrive as pointers to the objects of this scene.
  EXPECT_EQ(b.patrolPos[0], world.find("BossPatrol/P0"));
  EXPECT_EQ(b.patrolPos[1], world.find("BossPatrol/P1"));
  EXPECT_EQ(b.lookPos, &o->transform().child(1)->object()) << "the instance's own eye point";
}

TEST_F(BossTemplates, ThePumpkinIsAnEnemyShell) {
  dl::SceneObject* proto = res.loadTemplate("Enemies/BossPumpkin");
  ASSERT_NE(proto, nullptr);
  // The tag doubles as the pool key, so a different tag would leave the pumpkins out of reach for
  // any lookup by key.
  EXPECT_EQ(proto->tag(), pool::kBossPumpkin);
  EXPECT_EQ(proto->layer(), layers::kBossShot);
  BulletEnemy* shell = proto->getComponent<BulletEnemy>();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->bulletType, MyBullet::BulletType::Rocket);
  EXPECT_EQ(shell->damage, 80);
  dl::RigidBody* body = proto->getComponent<dl::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->useGravity) << "a thrown pumpkin falls";
  EXPECT_EQ(body->mass, 0.5f);
  EXPECT_NE(proto->getComponent<dl::SphereCollider>(), nullptr);
}

TEST_F(BossTemplates, TheBarsFillShrinksFromTheLeftAndTakesNoTouches) {
  dl::SceneObject* proto = res.loadTemplate("UI/BossHealthBar");
  ASSERT_NE(proto, nullptr);
  ASSERT_NE(proto->getComponent<dl::RectTransform>(), nullptr);
  ASSERT_GE(proto->transform().childCount(), 1);
  dl::SceneObject& fill = proto->transform().child(0)->object();
  dl::RectTransform* rect = fill.getComponent<dl::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // With the pivot on the left edge and anchors from 0 to 1, scaling x alone keeps the left end in
  // place: a scale of 0.5 leaves the left half of the bar.
  EXPECT_EQ(rect->pivot.x, 0.0f);
  EXPECT_EQ(rect->anchorMin.x, 0.0f);
  EXPECT_EQ(rect->anchorMax.x, 1.0f);
  for (dl::SceneObject* o : {proto, &fill}) {
    auto* image = o->getComponent<dl::Image>();
    ASSERT_NE(image, nullptr) << o->name();
    EXPECT_FALSE(image->raycastTarget) << o->name() << " would take the look stick's touches";
  }
}

// The body must neither block shots and movement nor think, so the template may hold no collider
// and no boss behaviour at any depth.
TEST_F(BossTemplates, TheDeadBodyOnlyLies) {
  dl::SceneObject* proto = res.loadTemplate("Enemies/BigBossDead");
  ASSERT_NE(proto, nullptr);
  std::vector<dl::Collider*> colliders;
  std::vector<AIBigBoss*> brains;
  proto->getComponentsInChildren<dl::Collider>(colliders, true);
  proto->getComponentsInChildren<AIBigBoss>(brains, true);
  EXPECT_TRUE(colliders.empty());
  EXPECT_TRUE(brains.empty());
  auto* anim = proto->getComponentInChildren<dl::Animation>(true);
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->playAutomatically) << "a standing clip would lift the pose";
  // Lying: the rig's up is horizontal.
  const dl::Transform& body = *proto->transform().child(0);
  // Turning the up vector by the rig's rotation and taking the dot product with world up gives 0
  // when the rig lies flat, whichever way it fell.
  EXPECT_NEAR(std::abs(glm::dot(body.localRotation() * dl::Vec3(0, 1, 0), dl::Vec3(0, 1, 0))), 0.0f, 1e-4f);
}

// ---- sight ---------------------------------------------------------------------------------

class BossSight : public BossWorld {
 protected:
  // The player starts 45 m behind a boss that faces +Z at the origin, so nothing is seen until a
  // test moves him.
  void SetUp() override {
    BossWorld::SetUp();
    field();
    bossPlayer({0.0f, 0.0f, -45.0f});
  }
};

struct IdleSightCase {
  float metres;
  bool charges;
};

TEST_F(BossSight, AnIdleBossSeesUpToThirtyMetresAndLaughs) {
  // 29.5 and 30.5 m lie on either side of the idle range. Each row takes a new boss, because one
  // that has charged or started to walk follows other rules.
  for (const IdleSightCase c :
       {IdleSightCase{28.0f, true}, IdleSightCase{29.5f, true}, IdleSightCase{30.5f, false}}) {
    SCOPED_TRACE(c.metres);
    AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
    movePlayer({0.0f, 0.0f, c.metres});
    // The count of played sounds goes on growing over the rows, so the difference is what is
    // checked.
    const int laughs = played("Sounds/BossLaugh");
    frame();
    EXPECT_EQ(b.state, c.charges ? STATEBOSS::ATTACK : STATEBOSS::IDLE);
    EXPECT_EQ(played("Sounds/BossLaugh") - laughs, c.charges ? 1 : 0);
    world.destroy(b.object());
    // Puts the player out of sight before the frame that clears the scene, so the next row's boss
    // starts undisturbed.
    movePlayer({0.0f, 0.0f, -45.0f});
    frame();
  }
}

TEST_F(BossSight, AWalkingBossNeedsTheCloserRangeAndDoesNotLaugh) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  // Waits until the boss is walking with more than 8 m to go, so it does not reach its point and
  // change state during the few frames measured below.
  ASSERT_TRUE(runUntil(
      [&] {
        return b.state == STATEBOSS::WALK && flatDistance(b.targetRandom, b.transform().position()) > 8.0f;
      },
      60.0))
      << "never set out for a patrol point";
  const int laughs = played("Sounds/BossLaugh");
  // 28 and 26 m would set off an idle boss. The steps at 25.5 and then 24.5 m enclose the walking
  // limit of 25 m.
  for (float metres : {28.0f, 26.0f, 25.5f}) {
    // Worked out anew on each step, because the boss moves and may turn from frame to frame.
    movePlayer(ahead(b, metres));
    frame();
    EXPECT_EQ(b.state, STATEBOSS::WALK) << metres << " m";
  }
  movePlayer(ahead(b, 24.5f));
  frame();
  EXPECT_EQ(b.state, STATEBOSS::ATTACK);
  EXPECT_EQ(played("Sounds/BossLaugh"), laughs);
}

TEST_F(BossSight, AWallHidesThePlayer) {
  // The wall stands at 10 m and is 4 m high. At 15 m the player is well inside the 30 m range, so
  // the wall alone can be the reason he is not seen.
  box({0.0f, 2.0f, 10.0f}, {10.0f, 4.0f, 0.5f});
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  movePlayer({0.0f, 0.0f, 15.0f});
  frames(5);
  EXPECT_EQ(b.state, STATEBOSS::IDLE);
}

// ---- damage --------------------------------------------------------------------------------

class BossDamage : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    field();
    bossPlayer({0.0f, 0.0f, -45.0f});
  }
  // Damage is sent by name, which also tests the boss's registered handler.
  void hit(AIBigBoss& b, int amount) { world.sendMessage(b.object(), "damage", amount); }
};

// Idle and walking are tried in turn; a hit in either state must change neither hit points nor
// score, and put up no text.
TEST_F(BossDamage, AWanderingBossTakesNoHarm) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  frame();
  const int full = b.hpp;
  ASSERT_EQ(b.state, STATEBOSS::IDLE);
  hit(b, 50);
  EXPECT_EQ(b.hpp, full);
  ASSERT_TRUE(runUntil([&] { return b.state == STATEBOSS::WALK; }, 60.0));
  hit(b, 50);
  hit(b, 5000);  // not even a killing blow
  EXPECT_EQ(b.hpp, full);
  EXPECT_TRUE(b.object().activeSelf());
  EXPECT_EQ(Static::score, 0);
  EXPECT_TRUE(pooled(pool::kTextEffect).empty()) << "no floating score";
}

TEST_F(BossDamage, EachHitOnAChargingBossScoresFive) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  // 20 m is near enough to be seen and too far for a slam, so the boss is simply charging when the
  // hits land.
  movePlayer({0.0f, 0.0f, 20.0f});
  ASSERT_TRUE(untilCharging(b));
  const int full = b.hpp;
  hit(b, 30);
  hit(b, 45);
  // The loss is the sum of the two hits, 30 + 45 = 75, while the score is 5 a hit whatever the
  // damage: 2 * 5 = 10.
  EXPECT_EQ(b.hpp, full - 75);
  EXPECT_EQ(Static::score, 10);
  EXPECT_EQ(CNController::textScore->text, "Score : 10");
  const std::vector<dl::SceneObject*> texts = pooled(pool::kTextEffect);
  ASSERT_EQ(texts.size(), 2u);
  for (dl::SceneObject* o : texts) {
    const TextEffect& t = *o->getComponent<TextEffect>();
    EXPECT_EQ(t.text->text, "+5 point");
    EXPECT_FLOAT_EQ(t.timeShowText, 1.2f);
    EXPECT_LT(glm::length(t.pos3D - b.transform().position()), 1e-4f);
  }
  // Just past the 1.2 s for which a text is shown.
  seconds(1.3);
  EXPECT_TRUE(pooled(pool::kTextEffect).empty()) << "each text is gone after 1.2 s";
}

// Fires a real pooled bullet instead of sending the message, so the path from collision to damage
// is covered.
TEST_F(BossDamage, ThePlayersBulletsReachACharge) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  movePlayer({0.0f, 0.0f, 20.0f});
  ASSERT_TRUE(untilCharging(b));
  const int full = b.hpp;
  // The boss is towards -Z from the player, so the offset of -1 starts the bullet a metre in front
  // of him, clear of his own body.
  const dl::Vec3 muzzle = playerObject->transform().position() + dl::Vec3(0.0f, 0.3f, -1.0f);
  const dl::Vec3 chest = b.transform().position() + dl::Vec3(0.0f, 1.6f, 0.0f);
  dl::SceneObject* bullet = launchFromPool(pool::kBullet, muzzle, glm::normalize(chest - muzzle) * 6000.0f);
  ASSERT_NE(bullet, nullptr);
  // Read before the flight, because the bullet may be back in the pool once it has hit.
  const int dam = bullet->getComponent<MyBullet>()->damage;
  ASSERT_TRUE(runUntil([&] { return b.hpp != full; }, 1.0)) << "the bullet passed through";
  EXPECT_EQ(b.hpp, full - dam);
  EXPECT_EQ(Static::score, 5);
}

// The damage is taken from the boss's current hit points: 1 leaves it with one, 0 takes exactly
// all of them, and -100 deals 100 too many.
struct LethalCase {
  int belowFull;  // damage = hpp - belowFull
  bool dies;
};

TEST_F(BossDamage, DamageEqualToTheHitPointsLeftKills) {
  BossKillReceiver& receiver = spawner();
  for (const LethalCase c : {LethalCase{1, false}, LethalCase{0, true}, LethalCase{-100, true}}) {
    SCOPED_TRACE(c.belowFull);
    AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
    movePlayer({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(untilCharging(b));
    hit(b, b.hpp - c.belowFull);
    EXPECT_EQ(b.object().activeSelf(), !c.dies);
    if (!c.dies) {
      EXPECT_EQ(b.hpp, 1);
    }
    world.destroy(b.object());
    movePlayer({0.0f, 0.0f, -45.0f});
    frame();
  }
  // Two of the three rows end in a death, and a boss that survives must not report.
  EXPECT_EQ(receiver.delays.size(), 2u);
}

// ---- the health bar ------------------------------------------------------------------------

class BossBar : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    field();
    // The player, and so the camera, is at the origin; the bosses of this suite are placed along
    // the view line.
    bossPlayer({0.0f, 0.0f, 0.0f});  // looking down +Z
  }
  // The bar's first child is the part that shrinks. The bar exists as soon as the boss does, so
  // this can be used before the first frame.
  static dl::Transform& fill(AIBigBoss& b) { return *b.hBar->transform().child(0); }
};

TEST_F(BossBar, HangsUnderTheHudsFirstChildAndStartsHidden) {
  AIBigBoss& b = boss({0.0f, 0.0f, 30.0f});
  ASSERT_TRUE(b.hBar);
  const dl::SceneObject* canvas = world.find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(b.hBar->transform().parent(), canvas->transform().child(0));
  EXPECT_FALSE(b.hBar->activeSelf());
}

// The level must be set before the boss is made. Its hit points are 200 + 200 * 3 = 800, so 400
// damage leaves a fill of 400 / 800 = 0.5.
TEST_F(BossBar, OnLevelThreeAFreshBossIsFullAndHalfAfterFourHundred) {
  Static::level = 3;
  AIBigBoss& b = boss({0.0f, 0.0f, 25.0f}, 180.0f);  // facing the player
  frame();
  EXPECT_EQ(b.hpp, 800);
  EXPECT_EQ(fill(b).localScale().x, 1.0f);
  // The hit would be ignored on a boss that is not charging, so the charge has to come first.
  ASSERT_TRUE(untilCharging(b));
  world.sendMessage(b.object(), "damage", 400);
  frame();
  EXPECT_EQ(b.hpp, 400);
  EXPECT_FLOAT_EQ(fill(b).localScale().x, 0.5f);
  EXPECT_EQ(fill(b).localScale().y, 1.0f);
}

// A boss position along the view line and whether its bar may be seen from there.
struct BarDepthCase {
  float bossZ;  // the camera looks down +Z from z = 0, so the bar's depth is this
  bool shown;
};

TEST_F(BossBar, ShowsOnlyBetweenTheCameraAndFortyMetresSizedByDepth) {
  const dl::Camera* cam = dl::Camera::main(world);
  ASSERT_NE(cam, nullptr);
  // 39.5 and 40.5 m enclose the far limit; -10 m is behind the camera, where a projected point
  // could still fall on the screen.
  for (const BarDepthCase c :
       {BarDepthCase{10.0f, true}, BarDepthCase{20.0f, true}, BarDepthCase{39.5f, true},
        BarDepthCase{40.5f, false}, BarDepthCase{-10.0f, false}}) {
    SCOPED_TRACE(c.bossZ);
    // Facing away, so it neither sees the player nor moves.
    AIBigBoss& b = boss({0.0f, 0.0f, c.bossZ}, c.bossZ > 0.0f ? 0.0f : 180.0f);
    frame();
    ASSERT_EQ(b.state, STATEBOSS::IDLE);
    ASSERT_TRUE(b.hBar);
    EXPECT_EQ(b.hBar->activeSelf(), c.shown);
    if (c.shown) {
      // The bar belongs to a point 8 m above the boss. The third value of the projected point is
      // its depth along the view.
      const dl::Vec3 s = cam->worldToScreenPoint(b.transform().position() + dl::Vec3(0.0f, 8.0f, 0.0f));
      EXPECT_NEAR(s.z, c.bossZ, 0.05f);
      // The scale falls with depth as 10 / z: 1 at 10 m, 0.5 at 20 m and about 0.25 at 39.5 m.
      EXPECT_NEAR(b.hBar->transform().localScale().x, 10.0f / s.z, 1e-4f);
      EXPECT_NEAR(b.hBar->transform().localScale().y, 10.0f / s.z, 1e-4f);
      EXPECT_EQ(b.hBar->transform().localScale().z, 1.0f);
      auto* rect = b.hBar->getComponent<dl::RectTransform>();
      const dl::Rect r = rect->currentRect();
      // The rectangle starts at its corner, so the pivot's share of the size is added to get the
      // point that must lie on the projected one.
      EXPECT_NEAR(r.x + r.width * rect->pivot.x, s.x, 0.5f);
      EXPECT_NEAR(r.y + r.height * rect->pivot.y, s.y, 0.5f);
    }
    world.destroy(b.object());
    frame();
  }
}

TEST_F(BossBar, HidesWhenTheBossIsPutAway) {
  AIBigBoss& b = boss({0.0f, 0.0f, 20.0f});
  frame();
  ASSERT_TRUE(b.hBar->activeSelf());
  // The bar must go at once, with no frame in between: an inactive boss would not be there to hide
  // it later.
  b.object().setActive(false);
  EXPECT_FALSE(b.hBar->activeSelf());
}

// ---- the ground slam ----------------------------------------------------------------------

class BossSlam : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    field();
    bossPlayer({0.0f, 0.0f, -45.0f});
  }
};

// The distance at the moment of the blow and the player's hit points after it.
struct SlamCase {
  float metres;  // horizontal distance when the blow falls
  int hpAfter;
};

TEST_F(BossSlam, HurtsAPlayerWithinFiveMetresWhenTheJumpEnds) {
  // The limit itself is outside: at 4.9 m the player goes from 800 to 680, a loss of 120, while at
  // exactly 5.0 m he keeps all 800.
  for (const SlamCase c : {SlamCase{4.9f, 680}, SlamCase{5.0f, 800}}) {
    SCOPED_TRACE(c.metres);
    // The first row hurts the player, so he is healed before the next.
    controller().hp = controller().HP;
    AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
    movePlayer({0.0f, 0.0f, 3.5f});
    ASSERT_TRUE(untilCharging(b));
    ASSERT_TRUE(b.attacking) << "3.5 m starts a slam at once";
    const double start = now();
    std::size_t blasts = 0;
    float top = 0.0f;
    // Runs until the blast appears, with 2 s as a way out if it does not come. Both are put back
    // in place before each frame, because the charge would otherwise change the distance.
    while (now() - start < 2.0 && blasts == 0) {
      holdBesideBoss(b, c.metres);
      frame();
      // Keeps the highest point of the jump, which is over by the time the blow falls.
      top = std::max(top, b.transform().position().y);
      blasts = pooled(pool::kExplosion).size();
    }
    EXPECT_EQ(blasts, 1u);
    EXPECT_NEAR(now() - start, 1.6, 0.03) << "the blow falls 1.6 s after the jump";
    // Exact equality holds because the boss was put at x = 0 and z = 0 just before the frame.
    EXPECT_EQ(b.distance, c.metres);
    EXPECT_EQ(controller().hp, c.hpAfter);
    EXPECT_GT(top, 1.5f) << "the jump leaves the ground";
    EXPECT_LT(b.transform().position().y, 0.5f) << "and lands about when the blow falls";
    EXPECT_TRUE(b.attacking);
    // Without this the boss could begin a new slam as soon as the first ended, and `attacking`
    // would be true again.
    holdBesideBoss(b, 20.0f);  // out of reach of the next slam
    seconds(0.64);
    EXPECT_FALSE(b.attacking) << "0.6 s later another slam may start";
    world.destroy(b.object());
    movePlayer({0.0f, 0.0f, -45.0f});
    // The next row counts blasts from zero, so the current one must be back in the pool first.
    seconds(3.5);  // the blast goes back to the pool
  }
}

TEST_F(BossSlam, TheJumpIsFiveHundredNewtonsAKilogramForOneStep) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  movePlayer({0.0f, 0.0f, 3.5f});
  ASSERT_TRUE(untilCharging(b));
  ASSERT_TRUE(b.attacking);
  // Moves the player away so that nothing but the jump acts on the boss in the measured step.
  movePlayer({0.0f, 0.0f, -45.0f});
  frame();  // the step that applies the push
  const dl::RigidBody& body = *b.rig;
  const float dt = static_cast<float>(kStep);
  // One step adds (500 - 9.81) * dt, and drag then divides the result by 1 + drag * dt. With a
  // step of 0.02 s and no drag that would be about 9.8 m/s.
  const float expected = (500.0f * dt - 9.81f * dt) / (1.0f + body.drag * dt);
  EXPECT_NEAR(body.velocity.y, expected, 0.05f);
}

// ---- the pumpkin volley --------------------------------------------------------------------

class BossVolley : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    field();
    bossPlayer({0.0f, 0.0f, -45.0f});
    // The cover reaches from z = 4 to z = 16 at x = 10. The line from the origin to (14, 10)
    // crosses it at about z = 7.1.
    box({10.0f, 2.0f, 10.0f}, {0.5f, 4.0f, 12.0f});  // cover: the player steps behind it
  }

  // What one pumpkin's start and push say about the two random choices behind it.
  struct Throw {
    int side = 0;             // right vectors beside the eyes
    glm::ivec3 aim{0, 0, 0};  // metres off the player's position
  };

  // The volley whose pumpkins were placed this frame: checks how each starts and the push it
  // gets in the next step, reads where it left from and what it aimed at, and puts it away.
  std::vector<Throw> readVolley(const AIBigBoss& b) {
    // Call this on the frame the pumpkins appear. Eyes, right vector and player position are read
    // before the next step, as that step moves things.
    const std::vector<dl::SceneObject*> pumpkins = pooled(pool::kBossPumpkin);
    const dl::Vec3 eyes = b.lookPos->transform().position();
    const dl::Vec3 right = b.transform().right();
    const dl::Vec3 player = playerObject->transform().position();
    std::vector<Throw> out(pumpkins.size());
    std::vector<dl::Vec3> from;
    for (std::size_t i = 0; i < pumpkins.size(); ++i) {
      const dl::Vec3 at = pumpkins[i]->transform().position();
      from.push_back(at);
      // The part of the offset that lies along the boss's right vector. It has to be a whole
      // number, and the check after it allows nothing in any other direction.
      const float k = glm::dot(at - eyes, right);
      EXPECT_NEAR(k, std::round(k), 1e-4f);
      out[i].side = static_cast<int>(std::lround(k));
      EXPECT_LT(glm::length(at - eyes - right * k), 1e-4f) << "only sideways from the eyes";
      // Pumpkins come back from the pool, so speed or turn left from an earlier throw would show
      // here.
      EXPECT_EQ(pumpkins[i]->getComponent<dl::RigidBody>()->velocity, dl::Vec3(0.0f));
      EXPECT_EQ(pumpkins[i]->transform().rotation(), dl::kIdentityRotation);
    }
    frame();  // the step that applies the push
    const float dt = static_cast<float>(kStep);
    for (std::size_t i = 0; i < pumpkins.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(pumpkins[i]->activeSelf()) << "pumpkins that start in one spot do not burst on each other";
      const dl::RigidBody& body = *pumpkins[i]->getComponent<dl::RigidBody>();
      // Works back from the speed after one step to the force: gravity's share is taken off, then
      // the rest is multiplied by mass / dt. Taking away the 150 N upward part leaves the 320 N
      // push along the aim.
      const dl::Vec3 force = (body.velocity - dl::Vec3(0.0f, -9.81f, 0.0f) * dt) * body.mass / dt;
      const dl::Vec3 push = force - dl::Vec3(0.0f, 150.0f, 0.0f);
      EXPECT_NEAR(glm::length(push), 320.0f, 0.5f);
      // Towards the player moved by whole metres, found among the offsets -3..3 on each axis.
      const dl::Vec3 dir = glm::normalize(push);
      int aims = 0;
      // Tries whole-metre offsets in a box one wider than the values the volleys are expected to
      // use, so an offset just outside them is reported as itself and not as missing.
      for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 4; ++y)
          for (int z = -3; z <= 3; ++z)
            if (glm::length(glm::normalize(player + dl::Vec3(x, y, z) - from[i]) - dir) < 5e-4f) {
              out[i].aim = {x, y, z};
              ++aims;
            }
      // Exactly one offset may fit. Two that lie on one line from the start would leave the aim
      // undecided, which is why the player's place has to be chosen with care.
      EXPECT_EQ(aims, 1);
      // Put away so that the next volley is read without these.
      pumpkins[i]->setActive(false);
    }
    return out;
  }
};

TEST_F(BossVolley, HidingFromAChargeForTwoSecondsDrawsThreePumpkins) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  movePlayer({0.0f, 0.0f, 15.0f});
  ASSERT_TRUE(untilCharging(b));
  movePlayer({14.0f, 0.0f, 10.0f});  // behind the wall
  const double hidden = now();
  ASSERT_FALSE(b.CanSeeTarget());
  std::size_t most = 0;
  // -1 stands for no pumpkin seen yet, so the first sighting alone sets the time.
  double firstPumpkin = -1.0;
  STATEBOSS after = STATEBOSS::ATTACK;
  while (now() - hidden < 3.0) {
    frame();
    const std::size_t n = pooled(pool::kBossPumpkin).size();
    if (n > 0 && firstPumpkin < 0.0) firstPumpkin = now() - hidden;
    // Keeps the last state seen before the 2 s are up.
    if (now() - hidden < 2.0) after = b.state;
    // The largest number in the air at once, because the pumpkins may be gone again before the
    // loop ends.
    most = std::max(most, n);
  }
  EXPECT_EQ(after, STATEBOSS::ATTACK) << "it waits 2 s for the player to show again";
  EXPECT_NE(b.state, STATEBOSS::ATTACK);
  EXPECT_EQ(most, 3u);
  EXPECT_NEAR(firstPumpkin, 2.5, 0.05) << "2 s of lost sight, then the 0.5 s wind-up";
}

TEST_F(BossVolley, EachPumpkinLeavesBesideTheEyesPushedAtThePlayer) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  movePlayer({0.0f, 0.0f, 15.0f});
  ASSERT_TRUE(untilCharging(b));
  movePlayer({14.0f, 0.0f, 10.0f});
  ASSERT_TRUE(runUntil([&] { return !pooled(pool::kBossPumpkin).empty(); }, 3.0));
  EXPECT_EQ(readVolley(b).size(), 3u);
}

TEST_F(BossVolley, AcrossVolleysThePumpkinsUseEveryOffsetAndNoOther) {
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  // A long idle time keeps the boss from walking off between the volleys, which are started by
  // hand below instead of by a charge.
  b.idleSeconds = 1000.0f;  // it stands still all along
  // Behind it, hidden by its body; off every axis, so no two aims line up.
  movePlayer({-1.3f, 0.0f, -9.7f});
  std::set<int> sides, aimX, aimY, aimZ;
  // Twelve volleys of three give 36 throws. If the draws are even, a given one of five offsets is
  // missed with a chance of 0.8^36, about 0.0003.
  for (int n = 0; n < 12; ++n) {
    b.startRoutine(b.throwPumpkin());
    ASSERT_TRUE(runUntil([&] { return !pooled(pool::kBossPumpkin).empty(); }, 1.0));
    for (const Throw& t : readVolley(b)) {
      sides.insert(t.side);
      aimX.insert(t.aim.x);
      aimY.insert(t.aim.y);
      aimZ.insert(t.aim.z);
    }
  }
  // The sets must be equal, so a value that is missing fails as well as one too many. Sideways the
  // range is not even: it goes from -2 to 1.
  EXPECT_EQ(sides, (std::set<int>{-2, -1, 0, 1}));
  EXPECT_EQ(aimX, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(aimY, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(aimZ, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(BossVolley, AChargeAtAFarPlayerThrowsNothingForFiveSeconds) {
  // Starts in a corner of the field away from the cover wall, so the player stays in view all
  // through.
  AIBigBoss& b = boss({-20.0f, 0.0f, -30.0f});
  movePlayer(ahead(b, 15.0f));
  ASSERT_TRUE(untilCharging(b));
  const double start = now();
  bool thrown = false;
  while (now() - start < 4.9) {
    // Moving the player ahead on each frame holds him at 15 m, beyond the 10 m that matters for
    // this timer and out of reach of a slam.
    movePlayer(ahead(b, 15.0f));  // keeps away, always in view
    frame();
    thrown |= !pooled(pool::kBossPumpkin).empty();
    ASSERT_EQ(b.state, STATEBOSS::ATTACK);
  }
  EXPECT_FALSE(thrown);
  EXPECT_GT(b.time, 4.8f);
  // Brings the charge to about 5.1 s. Whether a volley follows is left to chance, so the restarted
  // timer is checked and not the pumpkins.
  seconds(0.2);
  EXPECT_LT(b.time, 0.2f) << "past 5 s beyond 10 m the timer starts again, with a volley at even odds";
}

TEST_F(BossVolley, AChargeStuckOnACrateRunsOnTheAgentAfterAVolley) {
  box({0.0f, 0.5f, 4.0f}, {6.0f, 1.0f, 1.0f});  // low: it sees over it but cannot walk through
  // field() has already baked the floor without the crate, so it is baked again to let the agent
  // find a way round it.
  bake();
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  movePlayer({0.0f, 0.0f, 15.0f});
  ASSERT_TRUE(untilCharging(b));
  ASSERT_TRUE(runUntil([&] { return b.state != STATEBOSS::ATTACK; }, 4.0));
  EXPECT_EQ(b.state, STATEBOSS::GOTOLASTPOSTARGET);
  EXPECT_TRUE(b.agent->enabled());
  // The run goes to where the player is standing; height is left out because his transform is
  // above the ground.
  EXPECT_LT(flatDistance(b.targetRandom, playerObject->transform().position()), 1e-3f);
  // The wait of 0.6 s covers the 0.5 s wind-up before the pumpkins appear.
  EXPECT_TRUE(runUntil([&] { return pooled(pool::kBossPumpkin).size() == 3u; }, 0.6));
}

// ---- death ---------------------------------------------------------------------------------

class BossDeath : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    field();
    bossPlayer({0.0f, 0.0f, -45.0f});
  }
};

// The texts expected in one language for the same death.
struct DeathTextCase {
  Language language;
  const char* banner;
  const char* reward;
  const char* score;
  const char* kills;
};

// The same kill is run once in each language. The score goes from 30 to 230, the coins from 100 to
// 760 and the kills from 3 to 4 of 7.
TEST_F(BossDeath, OnLevelSixItPaysAndReportsToTheSpawner) {
  for (const DeathTextCase c :
       {DeathTextCase{Language::English, "Big Monster killed !!!\n+200 point\n Reward 660 coins",
                      "Reward 660 coins", "Score : 230", "Killed : 4/7"},
        DeathTextCase{Language::Chinese, "击败恐怖分子头目 !!!\n+200 分数\n 获得 660 积分", "获得 660 积分",
                      "分数：230", "击败数：4/7"}}) {
    SCOPED_TRACE(static_cast<int>(c.language));
    LanguageManager::mLanguage = c.language;
    // Level and counters are set before the boss is made, since its hit points come from the
    // level: 200 + 200 * 6 = 1400, the exact damage sent below.
    Static::level = 6;
    Static::score = 30;
    Static::numKilledEnemy = 3;
    EndlessTally::totalEnemy = 7;
    BrawnManager::Instance().SetCoins(100);
    BossKillReceiver& receiver = spawner();
    AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
    dl::MinimapMarker* marker = b.getComponent<dl::MinimapMarker>();
    ASSERT_TRUE(marker->enabled());
    EXPECT_EQ(b.hpp, 1400);
    movePlayer({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(untilCharging(b));
    // Taken before the blow, because the texts must hang at the place where the boss died.
    const dl::Vec3 at = b.transform().position();
    world.sendMessage(b.object(), "damage", 1400);

    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_FALSE(b.hBar->activeSelf());
    EXPECT_FALSE(marker->enabled());
    EXPECT_EQ(Static::score, 230) << "200 for the kill, nothing for the blow";
    EXPECT_EQ(CNController::textScore->text, c.score);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 760);
    EXPECT_EQ(Static::numKilledEnemy, 4);
    EXPECT_EQ(CNController::textEnemy->text, c.kills);
    ASSERT_EQ(receiver.delays.size(), 1u);
    EXPECT_FLOAT_EQ(receiver.delays[0], 3.8f);

    const std::vector<dl::SceneObject*> texts = pooled(pool::kTextEffect);
    ASSERT_EQ(texts.size(), 2u);
    // The order of texts in the pool is not fixed, so they are told apart by content. Whatever is
    // not the banner is taken for the reward, and its text is checked after that.
    const TextEffect* banner = nullptr;
    const TextEffect* reward = nullptr;
    for (dl::SceneObject* o : texts) {
      const TextEffect* t = o->getComponent<TextEffect>();
      (t->text->text == c.banner ? banner : reward) = t;
    }
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->text->text, c.reward);
    EXPECT_FLOAT_EQ(banner->timeShowText, 3.6f);
    EXPECT_FLOAT_EQ(reward->timeShowText, 5.6f);
    EXPECT_LT(glm::length(banner->pos3D - at), 1e-4f);
    // The reward hangs one metre below the banner so that the two do not cover each other.
    EXPECT_LT(glm::length(reward->pos3D - (at - dl::Vec3(0.0f, 1.0f, 0.0f))), 1e-4f);
    const dl::Color& yellow = reward->text->color;
    EXPECT_EQ(yellow.r, 1.0f);
    EXPECT_GT(yellow.g, 0.9f);
    EXPECT_LT(yellow.b, 0.05f);

    world.destroy(b.object());
    // Two objects named "SpawEnemy" would make it unclear which one gets the next row's report.
    world.destroy(receiver.object());
    // Longer than the 5.6 s of the reward text, so the next row finds no text still showing.
    seconds(6.0);  // every text gone back to the pool
  }
}

TEST_F(BossDeath, LeavesItsBodyForEightSeconds) {
  spawner();
  AIBigBoss& b = boss({3.0f, 0.0f, 0.0f}, 30.0f);
  movePlayer(ahead(b, 15.0f));
  ASSERT_TRUE(untilCharging(b));
  const dl::Vec3 at = b.transform().position();
  const dl::Quat turn = b.transform().rotation();
  world.sendMessage(b.object(), "damage", b.hpp);
  // The reference turns false when the body is destroyed, so it can be tested after that.
  dl::Ref<dl::SceneObject> body = world.find("BigBossDead");
  ASSERT_TRUE(body);
  EXPECT_LT(glm::length(body->transform().position() - at), 1e-4f);
  // The absolute value treats a quaternion and its negative as the same rotation.
  EXPECT_GT(std::abs(glm::dot(body->transform().rotation(), turn)), 0.9999f);
  // 7.9 s and then 8.1 s lie on either side of the body's eight seconds.
  seconds(7.9);
  EXPECT_TRUE(body);
  seconds(0.2);
  EXPECT_FALSE(body);
}

// The boss object is switched off at death and on again later, so activation has to set back
// everything that the last life changed.
TEST_F(BossDeath, ALaterActivationIsFreshForItsLevel) {
  spawner();
  Static::level = 3;
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  // 3 m is close enough to start a slam together with the charge, so death comes while `attacking`
  // is set.
  movePlayer({0.0f, 0.0f, 3.0f});
  ASSERT_TRUE(untilCharging(b));
  ASSERT_TRUE(b.attacking);
  world.sendMessage(b.object(), "damage", b.hpp);  // killed in mid-jump
  movePlayer({0.0f, 0.0f, -45.0f});
  // Changed before the activation, which has to take its hit points from the new level: 1400
  // instead of the first life's 800.
  Static::level = 6;
  b.object().setActive(true);
  EXPECT_EQ(b.hpp, 1400);
  EXPECT_EQ(b.state, STATEBOSS::IDLE);
  EXPECT_FALSE(b.attacking) << "a slam cut short by death must not block the next boss's";
  EXPECT_TRUE(b.getComponent<dl::MinimapMarker>()->enabled());
  EXPECT_TRUE(b.agent->enabled());
  EXPECT_TRUE(b.rig->isKinematic) << "the agent walks it again";
  // The fill is brought up to date during a frame, while the values above must already be right
  // when setActive() returns.
  frame();
  EXPECT_EQ(b.hBar->transform().child(0)->localScale().x, 1.0f);
}

}  // namespace
}  // namespace game
