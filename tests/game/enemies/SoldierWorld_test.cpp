// The soldier tests' scene, and what the soldier and enemy bullet templates must hold for the
// rest to work: the rig's aim bone and leg roots, the clips, the tags, the bodies, two looks.
#include "tests/game/enemies/SoldierWorld.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/base/Layers.h"
#include "game/base/MissionTally.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/enemies/AI.h"
#include "game/enemies/BulletEnemy.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/MatchWorld.h"

namespace game {

// Lets the probe receive "damage" by name like a real target, while it only records the amount and
// loses no health.
DL_REGISTER_COMPONENT(HitProbe, dl::Behaviour) {
  t.message("damage", &HitProbe::damage);
}

DL_REGISTER_COMPONENT(ReportProbe, dl::Behaviour) {
  t.message("checkTotalKilledEnemy", &ReportProbe::checkTotalKilledEnemy);
}

namespace {

// The match's class-wide values, and the mission tally the soldiers read.
void resetStatics() {
  // The shared match reset comes first and the mission count is set on top of it. Both are
  // class-wide, hence the call from SetUp and TearDown alike.
  test::resetMatchStatics();
  MissionTally::totalEnemy = 6;
}

}  // namespace

// Types are registered before a template is loaded, since a template's components are built from
// them. The services follow, then the statics and the random seed, so each test body starts from
// the same state.
void SoldierWorld::SetUp() {
  registerGameTypes();
  dl::registerDataTypes();
  dl::registerPhysicsTypes();
  dl::registerNavTypes();
  dl::registerRenderTypes();
  dl::registerAudioTypes();
  dl::registerAnimTypes();
  dl::registerUiTypes();
  dl::registerInputTypes();
  HitProbe::staticType();
  ReportProbe::staticType();
  res.addResourceFolder(std::string(DUSTLINE_GENERATED_DIR) + "/resources");
  // The world gets plain pointers to fixture members. They are declared before the world in the
  // class, so they are destroyed after it; keep that order when adding a service.
  world.provide<dl::PrefStore>(&prefs);
  world.provide<dl::Screen>(&screen);
  world.provide<dl::PlatformEventQueue>(&queue);
  // The null back-end makes no sound, but plays are still logged, and shotTimes() and played()
  // read that log.
  audio = dl::AudioSystem::create(world, dl::AudioBackend::Null);
  resetStatics();
  dl::Random::seed(7);  // every test the same draws, whatever ran before it
  dl::log::clearTail();
}

// The audio system is dropped while the world it was created on still exists.
void SoldierWorld::TearDown() {
  audio.reset();
  resetStatics();
}

// The box gets a collider but no rigid body, which makes it fixed scenery that bake() can pick up.
dl::SceneObject& SoldierWorld::box(const dl::Vec3& center, const dl::Vec3& size, const std::string& tag) {
  dl::SceneObject& o = world.createObject("Box");
  o.setTag(tag);
  o.transform().setPosition(center);
  o.addComponent<dl::BoxCollider>().size = size;
  return o;
}

// The centre lies half the 1 m thickness below zero, so the top is at -0.5 + 0.5 = 0. It reaches
// 50 m from the origin along x and z.
void SoldierWorld::floor() {
  box({0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
}

// Boxes added later are not in the mesh, so lay out the scene first and then bake, before creating
// anything that walks on it. A failed assertion leaves this helper only; the test body carries on.
void SoldierWorld::bake() {
  std::vector<dl::Vec3> vertices;
  std::vector<int> indices;
  dl::collectStaticTriangles(world, vertices, indices);
  const dl::NavBuildReport r = nav.bakeFromTriangles(vertices, indices);
  ASSERT_TRUE(r.ok) << r.error;
}

// The HUD and the pool are created only if absent and before the player, so a second call reuses
// them. playerObject then refers to the newest player.
CNController& SoldierWorld::player(const dl::Vec3& feet) {
  if (!world.find("Canvas")) res.instantiate("Match/Canvas");
  if (!ObjectPooler::SharedInstance) res.instantiate("Match/Pool");
  // The player's origin sits 1.25 above its feet, so feet at y = 0 put the object at y = 1.25.
  // movePlayer() uses the same offset, and the two must agree.
  playerObject = res.instantiate("Match/Player", feet + dl::Vec3(0.0f, 1.25f, 0.0f), dl::kIdentityRotation);
  EXPECT_NE(playerObject, nullptr);
  return *playerObject->getComponent<CNController>();
}

void SoldierWorld::movePlayer(const dl::Vec3& feet) {
  playerObject->transform().setPosition(feet + dl::Vec3(0.0f, 1.25f, 0.0f));
  // Clears the speed as well, or a fall or run from the old place would carry on at the new one.
  if (auto* body = playerObject->getComponent<dl::RigidBody>()) body->velocity = dl::Vec3(0.0f);
}

AI& SoldierWorld::soldier(const dl::Vec3& feet, const std::string& templ) {
  dl::SceneObject* o = res.instantiate(templ, feet, dl::kIdentityRotation);
  EXPECT_NE(o, nullptr) << templ;
  AI& ai = *o->getComponent<AI>();
  // What the mission spawner does at level 1, before the soldier's first frame.
  ai.hp += 20 * Static::level;
  // Called after the raise so that it works from the raised value: the template's 100 becomes 120
  // at level 1 and would be 160 at level 3.
  ai.resetHP();
  return ai;
}

// Events queued before the call are there for this tick and are then thrown away, so none is seen
// twice.
void SoldierWorld::frame() {
  world.tick(kStep);
  queue.clear();
}

void SoldierWorld::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

// Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.05 s is 2.5 steps and
// runs 3 frames, while 0.005 s runs none.
void SoldierWorld::seconds(double s) {
  frames(static_cast<int>(s / kStep + 0.5));
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more at the end to catch what the last frame brought about. It is called repeatedly and should
// therefore have no side effects.
bool SoldierWorld::runUntil(const std::function<bool()>& done, double limit) {
  const double end = now() + limit;
  while (now() < end) {
    if (done()) return true;
    frame();
  }
  return done();
}

// Picks entries by the exact clip name, so a soldier whose fireSound is cleared or changed does
// not show up here.
std::vector<double> SoldierWorld::shotTimes() const {
  std::vector<double> out;
  for (const dl::PlayRecord& r : audio->playLog())
    if (r.clip == "Sounds/EnemyShot") out.push_back(r.time);
  return out;
}

int SoldierWorld::played(const std::string& clip) const {
  int n = 0;
  for (const dl::PlayRecord& r : audio->playLog()) n += r.clip == clip ? 1 : 0;
  return n;
}

// Counts only objects the pool holds, and gives 0 when there is no pool. Copies that are put away
// keep their tag, so the active flag has to be tested too.
int SoldierWorld::activeWithTag(const std::string& tag) const {
  int n = 0;
  if (ObjectPooler::SharedInstance)
    for (const dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
      n += o->compareTag(tag) && o->activeSelf() ? 1 : 0;
  return n;
}

namespace {

class SoldierTemplates : public SoldierWorld {
 protected:
  dl::SceneObject& load(const char* path) {
    dl::SceneObject* proto = res.loadTemplate(path);
    EXPECT_NE(proto, nullptr) << path;
    return *proto;
  }
  // An unknown path records a failure and falls back to the root, so callers always get a valid
  // reference.
  static dl::Transform& at(dl::SceneObject& root, const std::string& path) {
    dl::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? *t : root.transform();
  }
  // The path must name the node that carries the MeshRenderer itself, not a parent of it.
  static dl::Color colour(dl::SceneObject& root, const std::string& path) {
    return at(root, path).object().getComponent<dl::MeshRenderer>()->color;
  }
};

TEST_F(SoldierTemplates, BothSoldiersCarryWhatTheBehaviourNeeds) {
  for (const char* path : {"Enemies/terror01", "Enemies/terror02"}) {
    SCOPED_TRACE(path);
    dl::SceneObject& s = load(path);
    // Frozen by the player's death, red under the crosshair, blood from the player's bullets.
    EXPECT_EQ(s.tag(), tags::kEnemy1);
    // Stands beside the equality check because it tests the text of the tag: renaming the
    // constant's value could satisfy the first and still break code that searches for "Enemy".
    EXPECT_NE(s.tag().find("Enemy"), std::string::npos);
    AI* ai = s.getComponent<AI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->speed, 5.0f);
    EXPECT_EQ(ai->runSpeed, 6.0f);
    EXPECT_EQ(ai->hp, 100);
    EXPECT_EQ(ai->rangeAttack, 30.0f);
    EXPECT_EQ(ai->levelShot, 0.12f);
    EXPECT_EQ(ai->fireSound, "Sounds/EnemyShot");
    EXPECT_EQ(ai->soundDie, "Sounds/EnemyDeath");
    EXPECT_EQ(ai->anim, s.getComponent<dl::Animation>());
    EXPECT_EQ(ai->audioSource, s.getComponent<dl::AudioSource>());
    EXPECT_NE(s.getComponent<dl::NavAgent>(), nullptr);
    EXPECT_NE(s.getComponent<dl::CapsuleCollider>(), nullptr);
    EXPECT_NE(s.getComponent<dl::SphereCollider>(), nullptr);
    dl::RigidBody* body = s.getComponent<dl::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic) << "walls and bodies must touch it for the walk to turn";
    EXPECT_TRUE(body->freezeRotation);

    // The sight line ignores shots, the player's and the enemies' alike.
    const auto mask = static_cast<dl::LayerMask>(ai->layerMask);
    // Each layer is one bit of the mask, so a zero result means the sight line passes through that
    // layer. The default layer must be set, or walls on it would not block the view.
    EXPECT_EQ(mask & dl::layerBit(layers::kPlayerShot), 0u);
    EXPECT_EQ(mask & dl::layerBit(layers::kEnemyShot), 0u);
    EXPECT_NE(mask & dl::layerBit(layers::kDefault), 0u);

    // The aim bone: its parent's children 2 and 3 are the leg roots, so the walk moves the legs.
    ASSERT_NE(ai->bone, nullptr);
    const dl::Transform* hips = ai->bone->transform().parent();
    ASSERT_NE(hips, nullptr);
    // Children are counted from zero, so reading numbers 2 and 3 needs at least four. Reordering
    // the hips' children in the rig breaks this just as removing one does.
    ASSERT_GE(hips->childCount(), 4);
    EXPECT_NE(hips->child(2)->find("LeftUpperLeg"), nullptr);
    EXPECT_NE(hips->child(3)->find("RightUpperLeg"), nullptr);
    EXPECT_NE(ai->bone->transform().find("Torso/Spine/Chest/Neck/Head"), nullptr)
        << "the upper body hangs below it";

    // The muzzle is at the rifle's tip in the right hand, its flash hidden until a shot.
    ASSERT_NE(ai->muzzleFlash, nullptr);
    EXPECT_EQ(ai->muzzleFlash->name(), "Muzzle");
    EXPECT_EQ(ai->muzzleFlash->transform().parent()->object().name(), "Rifle");
    EXPECT_FALSE(ai->muzzleFlash->activeSelf());
  }
}

TEST_F(SoldierTemplates, EveryClipTheSoldierPlaysIsThere) {
  floor();
  bake();
  // The soldier faces +Z and the player stands 30 behind it, so the first frame leaves it idle, as
  // the last check expects.
  player({0.0f, 0.0f, -30.0f});
  AI& ai = soldier({0.0f, 0.0f, 0.0f});
  frame();
  ASSERT_NE(ai.anim, nullptr);
  for (const char* clip : {"idleall", "idle", "walk", "run", "shoot_ak47", "shoot_ak48"}) {
    SCOPED_TRACE(clip);
    // The lookup must return the very name it was given; a different result would mean that
    // another clip is played in its place.
    EXPECT_EQ(AI::AnimaStr(ai.anim, clip), clip) << "the lookup finds the clip itself";
    EXPECT_GT(ai.anim->clipLength(clip), 0.0f);
  }
  for (const char* clip : {"dead1", "dead2", "dead3"}) EXPECT_GT(ai.anim->clipLength(clip), 0.0f) << clip;

  // The first frame put the single shot and the upper-body idle over the upper body alone, and
  // the walk on the legs alone.
  const std::string upper = "Hips/Pelvis/UpperBody/Torso/Spine/Chest";
  const std::string leg = "Hips/Pelvis/LeftLeg/LeftUpperLeg";
  EXPECT_EQ(ai.anim->state("shoot_ak48")->layer(), 6);
  EXPECT_EQ(ai.anim->state("idle")->layer(), 5);
  for (const char* clip : {"shoot_ak48", "idle"}) {
    EXPECT_TRUE(ai.anim->state(clip)->affects(upper)) << clip;
    EXPECT_FALSE(ai.anim->state(clip)->affects(leg)) << clip;
  }
  EXPECT_TRUE(ai.anim->state("walk")->affects(leg));
  // Tests a bone far down the other leg, to show that the walk covers the whole limb and not just
  // its root.
  EXPECT_TRUE(ai.anim->state("walk")->affects("Hips/Pelvis/RightLeg/RightUpperLeg/RightLowerLeg/RightFoot"));
  EXPECT_FALSE(ai.anim->state("walk")->affects(upper));
  EXPECT_FLOAT_EQ(ai.anim->state("walk")->speed(), 1.8f);
  EXPECT_FLOAT_EQ(ai.anim->state("run")->speed(), 1.8f);
  EXPECT_TRUE(ai.anim->isPlaying("idleall"));
}

TEST_F(SoldierTemplates, TheTwoSoldiersLookApart) {
  dl::SceneObject& a = load("Enemies/terror01");
  dl::SceneObject& b = load("Enemies/terror02");
  const std::string chest = "Hips/Pelvis/UpperBody/Torso/Spine/Chest";
  EXPECT_NE(colour(a, "Hips/Pelvis/UpperBody/Torso/Spine"), colour(b, "Hips/Pelvis/UpperBody/Torso/Spine"));
  EXPECT_NE(colour(a, "Hips/Pelvis/LeftLeg/LeftUpperLeg"), colour(b, "Hips/Pelvis/LeftLeg/LeftUpperLeg"));
  // Different outlines: a pack and bedroll on one, a wide hat and a bandolier on the other.
  struct Gear {
    std::string path;
    bool onFirst;
  };
  for (const Gear& g : {Gear{chest + "/Pack", true}, Gear{chest + "/Bedroll", true},
                        Gear{chest + "/Bandolier", false}, Gear{chest + "/Neck/Head/Boonie", false}}) {
    SCOPED_TRACE(g.path);
    // Both models must contain all four pieces, with the unused ones switched off. Deleting a
    // piece from one template would fail the path lookup.
    EXPECT_EQ(at(a, g.path).object().activeSelf(), g.onFirst);
    EXPECT_EQ(at(b, g.path).object().activeSelf(), !g.onFirst);
  }
}

TEST_F(SoldierTemplates, TheEnemyBulletIsPooledUnderItsKey) {
  dl::SceneObject& b = load("Enemies/BulletEnemy");
  // The tag doubles as the key handed to GetPooledObject at the end of this test, so the two
  // strings have to change together.
  EXPECT_EQ(b.tag(), "BulletEnemy");
  EXPECT_EQ(b.layer(), layers::kEnemyShot);
  BulletEnemy* shot = b.getComponent<BulletEnemy>();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->bulletType, MyBullet::BulletType::Normal);
  EXPECT_EQ(shot->LifeTime, 3.0f);
  EXPECT_GT(shot->damage, 0);
  dl::RigidBody* body = b.getComponent<dl::RigidBody>();
  ASSERT_NE(body, nullptr);
  // A force of 6000 N over one 0.02 s step is an impulse of 120, which gives 1 kg a speed of 120
  // m/s; at 2 kg the shot would leave at only 60.
  EXPECT_EQ(body->mass, 1.0f) << "the soldiers' 6000 N push assumes 1 kg: 120 m/s";
  EXPECT_FALSE(body->useGravity);
  EXPECT_NE(b.getComponent<dl::SphereCollider>(), nullptr);

  // The match pool holds it, so a mission scene's soldiers can fire.
  dl::SceneObject* pool = res.instantiate("Match/Pool");
  ASSERT_NE(pool, nullptr);
  // Gives the new pool a frame to start up before a bullet is asked of it.
  frame();
  EXPECT_NE(ObjectPooler::SharedInstance->GetPooledObject("BulletEnemy"), nullptr);
}

}  // namespace
}  // namespace game
