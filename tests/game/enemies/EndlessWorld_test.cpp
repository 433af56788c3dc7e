// The endless tests' scene, and what the terrorist and zombie templates must hold for the rest to
// work: tags equal to their pool keys, bodies, agent, sound, the minimap marker, the rigs' bones
// and clips, and looks that read apart.
#include "tests/game/enemies/EndlessWorld.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "game/base/Layers.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/enemies/AIZombie.h"
#include "game/match/CNController.h"

namespace game {

// Messages are matched by name, so this string has to stay equal to the name the code under test
// sends; the method name alone does not bind it.
DL_REGISTER_COMPONENT(LevelUpProbe, dl::Behaviour) {
  t.message("levelUp", &LevelUpProbe::levelUp);
}

namespace {

// These values are class-wide and outlast any single world, so they are put back both before and
// after each test; otherwise the active count of one test would carry over into the next.
void resetTally() {
  EndlessTally::totalEnemy = 10;
  EndlessTally::numEnemyActived = 0;
  EndlessTally::numEnemyCanActive = 3;
}

}  // namespace

// The base runs first because it registers the engine and game types and resets the match's own
// statics. The endless counts are then in place before a test body can create an enemy.
void EndlessWorld::SetUp() {
  SoldierWorld::SetUp();
  LevelUpProbe::staticType();
  resetTally();
}

// The world is a fixture member, so its objects still exist here and go only with the fixture. The
// reset in SetUp covers whatever their destruction changes afterwards.
void EndlessWorld::TearDown() {
  resetTally();
  SoldierWorld::TearDown();
}

// Call it once in a test: every call makes another root of the same name. Nodes are named by their
// index in the list, Node0 first.
void EndlessWorld::waypoints(const std::vector<dl::Vec3>& nodes) {
  dl::SceneObject& root = world.createObject("WaypointPathfinder");
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    dl::SceneObject& n = world.createObject("Node" + std::to_string(i));
    n.transform().setParent(&root.transform(), false);
    // Set after the parenting, so that attaching the node to the root cannot shift it from the
    // requested place.
    n.transform().setPosition(nodes[i]);
  }
}

// Makes a new object on each call, so a test keeps the returned reference rather than calling
// again to read levelUps.
LevelUpProbe& EndlessWorld::spawner() {
  return world.createObject("SpawEnemy").addComponent<LevelUpProbe>();
}

// Looks the behaviour up by its base type, which also finds the zombie's, since AIZombie derives
// from AITerroist.
AITerroist& EndlessWorld::enemy(const std::string& templ, const dl::Vec3& feet) {
  dl::SceneObject* o = res.instantiate(templ, feet, dl::kIdentityRotation);
  EXPECT_NE(o, nullptr) << templ;
  AITerroist* e = o ? o->getComponent<AITerroist>() : nullptr;
  EXPECT_NE(e, nullptr) << templ;
  return *e;
}

AIZombie& EndlessWorld::zombie(const dl::Vec3& feet) {
  // The cast is unchecked and holds only while the zombie template carries an AIZombie, which the
  // template test below asserts.
  return static_cast<AIZombie&>(enemy("Enemies/Zombie", feet));
}

// No frame runs between the two calls. A test that needs the enemy to spend time put away has to
// switch the object itself and step frames in between.
void EndlessWorld::reuse(AITerroist& e) {
  e.object().setActive(false);
  e.object().setActive(true);
}

CNController& EndlessWorld::sturdyPlayer(const dl::Vec3& feet) {
  CNController& p = player(feet);
  // Both the maximum and the current value are raised, so playerLost() starts at 0. Once hp has
  // dropped to 999975, it gives 25.
  p.HP = p.hp = 1000000;
  return p;
}

// Measured against the full HP, so healing lowers it again; without a player it is 0.
int EndlessWorld::playerLost() const {
  return CNController::ins ? CNController::ins->HP - CNController::ins->hp : 0;
}

// The result is -1 while no shot has been logged, so test for that before taking a difference of
// times.
double EndlessWorld::lastShot() const {
  const std::vector<double> shots = shotTimes();
  return shots.empty() ? -1.0 : shots.back();
}

namespace {

class EndlessTemplates : public EndlessWorld {
 protected:
  // Hands back the template's prototype rather than a spawned copy, so checks made through it read
  // the stored values.
  dl::SceneObject& load(const char* path) {
    dl::SceneObject* proto = res.loadTemplate(path);
    EXPECT_NE(proto, nullptr) << path;
    return *proto;
  }
};

TEST_F(EndlessTemplates, EachEnemyIsPooledUnderItsTagAndCarriesWhatItNeeds) {
  struct Case {
    const char* path;
    std::string_view tag;
    bool zombie;
  };
  for (const Case& c :
       {Case{"Enemies/Terrorist", pool::kEnemy1, false}, Case{"Enemies/Zombie", pool::kEnemy2, true},
        Case{"Enemies/Terrorist2", pool::kEnemy3, false}}) {
    SCOPED_TRACE(c.path);
    dl::SceneObject& o = load(c.path);
    EXPECT_EQ(o.tag(), c.tag) << "the pool finds free copies by tag";
    AITerroist* e = o.getComponent<AITerroist>();
    // Stops the test here, because the checks below read through this pointer.
    ASSERT_NE(e, nullptr);
    // Checked both ways: the zombie must have the derived behaviour and the terrorists must not.
    EXPECT_EQ(o.getComponent<AIZombie>() != nullptr, c.zombie);
    for (bool has :
         {o.getComponent<dl::RigidBody>() != nullptr, o.getComponent<dl::CapsuleCollider>() != nullptr,
          o.getComponent<dl::SphereCollider>() != nullptr, o.getComponent<dl::NavAgent>() != nullptr,
          o.getComponent<dl::AudioSource>() != nullptr, o.getComponent<dl::MinimapMarker>() != nullptr})
      EXPECT_TRUE(has);
    EXPECT_TRUE(o.getComponent<dl::RigidBody>()->freezeRotation);
    // The defaults the behaviour is tuned around.
    EXPECT_EQ(e->hp, 200);
    EXPECT_EQ(e->attackRange, 30.0f);
    EXPECT_EQ(e->shootRange, 15.0f);
    EXPECT_EQ(e->shootAngle, 4.0f);
    EXPECT_EQ(e->delayShootTime, 0.35f);
    EXPECT_EQ(e->speed, 5.0f);
    EXPECT_EQ(e->runSpeed, 6.0f);
    EXPECT_EQ(e->TIMEATTACK, 6.0f);
    EXPECT_EQ(e->scoreAdward, 50);
    EXPECT_EQ(e->anim, o.getComponent<dl::Animation>());
    EXPECT_EQ(e->audioSource, o.getComponent<dl::AudioSource>());
    ASSERT_NE(e->bone, nullptr);
    EXPECT_FALSE(e->soundDie.empty());
    EXPECT_FALSE(e->fireSound.empty());
    // The stand-off distance has to lie inside the shooting range of 15, or an enemy that stops
    // approaching would stop too far away to shoot.
    EXPECT_LT(e->dontComeCloserRange, e->shootRange);
    // Sight and strikes pass through shots.
    const auto mask = static_cast<dl::LayerMask>(e->layerMask);
    EXPECT_EQ(mask & dl::layerBit(layers::kPlayerShot), 0u);
    EXPECT_EQ(mask & dl::layerBit(layers::kEnemyShot), 0u);
    EXPECT_NE(mask & dl::layerBit(layers::kDefault), 0u);
    if (c.zombie) {
      EXPECT_EQ(e->bone->name(), "Spine") << "the arms' gestures over the upper body";
      EXPECT_EQ(e->muzzleFlash, nullptr);
    } else {
      EXPECT_EQ(e->bone->name(), "UpperBody") << "the aiming joint";
      ASSERT_NE(e->muzzleFlash, nullptr);
      // Hanging the flash from the rifle makes it follow the weapon through the clips.
      EXPECT_EQ(e->muzzleFlash->transform().parent()->object().name(), "Rifle");
    }
  }
  const AITerroist& one = *load("Enemies/Terrorist").getComponent<AITerroist>();
  const AITerroist& two = *load("Enemies/Terrorist2").getComponent<AITerroist>();
  // Only the order of the two distances is fixed, so either can be tuned as long as the second
  // stays smaller.
  EXPECT_LT(two.dontComeCloserRange, one.dontComeCloserRange) << "the second look comes nearer";
}

TEST_F(EndlessTemplates, TheTwoTerroristsAndTheZombieLookApart) {
  const std::string spine = "Hips/Pelvis/UpperBody/Torso/Spine";
  // A path that is not found records a failure and gives a zero colour, so the remaining
  // comparisons still run.
  auto colour = [&](const char* templ, const std::string& path) {
    dl::Transform* t = load(templ).transform().find(path);
    EXPECT_NE(t, nullptr) << templ << " " << path;
    return t ? t->object().getComponent<dl::MeshRenderer>()->color : dl::Color(0.0f);
  };
  EXPECT_NE(colour("Enemies/Terrorist", spine), colour("Enemies/Terrorist2", spine));
  EXPECT_NE(colour("Enemies/Terrorist", spine + "/Chest/Neck/Scarf"),
            colour("Enemies/Terrorist2", spine + "/Chest/Neck/Scarf"));
  EXPECT_NE(colour("Enemies/Terrorist", "Hips/Pelvis/LeftLeg/LeftUpperLeg"),
            colour("Enemies/Terrorist2", "Hips/Pelvis/LeftLeg/LeftUpperLeg"));
  EXPECT_NE(load("Enemies/Terrorist").getComponent<dl::MinimapMarker>()->color,
            load("Enemies/Zombie").getComponent<dl::MinimapMarker>()->color);
}

TEST_F(EndlessTemplates, EveryClipTheyPlayIsThereAndOnItsLayer) {
  floor();
  bake();
  // 45 behind the terrorist and about 45.2 from the zombie, both beyond the attackRange of 30, yet
  // still on the floor, which ends at 50.
  player({0.0f, 0.0f, -45.0f});
  waypoints({{0.0f, 0.0f, 0.0f}});
  AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
  AITerroist& z = zombie({4.0f, 0.0f, 0.0f});
  frame();
  for (const char* clip :
       {"idleall", "idle", "walk", "run", "shoot_ak47", "shoot_ak48", "dead1", "dead2", "dead3"})
    EXPECT_GT(t.anim->clipLength(clip), 0.0f) << clip;
  for (const char* clip : {"walk", "run", "idle", "attack1", "attack2", "death1", "death2", "death3"})
    EXPECT_GT(z.anim->clipLength(clip), 0.0f) << clip;
  const std::string chest = "Hips/Pelvis/UpperBody/Torso/Spine/Chest";
  const std::string leg = "Hips/Pelvis/LeftLeg/LeftUpperLeg";
  EXPECT_EQ(t.anim->state("shoot_ak48")->layer(), 6);
  EXPECT_EQ(t.anim->state("idle")->layer(), 5);
  // Both halves matter: the clip must move the chest, and it must leave the leg free for the walk
  // underneath.
  for (const char* clip : {"shoot_ak48", "idle"}) {
    EXPECT_TRUE(t.anim->state(clip)->affects(chest)) << clip;
    EXPECT_FALSE(t.anim->state(clip)->affects(leg)) << clip;
  }
  EXPECT_FLOAT_EQ(t.anim->state("walk")->speed(), 1.8f);
  EXPECT_FLOAT_EQ(t.anim->state("run")->speed(), 1.8f);
  for (const char* clip : {"attack1", "attack2"}) {
    EXPECT_EQ(z.anim->state(clip)->layer(), 5) << clip;
    // The zombie's rig has its own bone paths, without the Pelvis and UpperBody joints of the
    // terrorists, so the paths above cannot be reused here.
    EXPECT_TRUE(z.anim->state(clip)->affects("Hips/Spine/Chest")) << clip;
    EXPECT_FALSE(z.anim->state(clip)->affects("Hips/LeftUpperLeg")) << clip;
  }
  EXPECT_TRUE(z.anim->isPlaying("walk")) << "it shambles off";
}

}  // namespace
}  // namespace game
