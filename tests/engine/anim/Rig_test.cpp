// The generated rigs: templates load with their clips, the clips move the bones the way their
// names say, and the generator reproduces the committed templates byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Rigs.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animations.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshCatalog.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// A rig template and the full set of its clips. The list is checked both ways, so a clip added to
// or removed from a rig has to be changed here too, and a name listed twice would break the count.
struct RigCase {
  const char* rig;
  std::vector<const char*> clips;
};

const std::vector<RigCase>& rigCases() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<RigCase> cases = {
      {"Rigs/Soldier",
       {"idleall", "idle", "walk", "run", "shoot_ak47", "shoot_ak48", "dead1", "dead2", "dead3"}},
      {"Rigs/Terrorist",
       {"idleall", "idle", "walk", "run", "shoot_ak47", "shoot_ak48", "dead1", "dead2", "dead3"}},
      {"Rigs/Zombie", {"walk", "run", "idle", "attack1", "attack2", "death1", "death2", "death3"}},
      {"Rigs/Boss", {"idle", "walk", "run", "attack", "jump"}},
      {"Rigs/WeaponArms",
       {"draw", "draw1", "idle", "idle1", "idle_2", "shoot", "shoot1", "shoot1_2", "shoot2", "shoot_left",
        "shoot_right", "shoot_empty", "reload", "deploy", "pullin", "throw", "slash1", "stab", "slash2"}},
      {"Rigs/WeaponHolder", {"Walk_1", "run"}},
  };
  return cases;
}

class RigTest : public ::testing::Test {
 protected:
  // Both type registrations have to come before the first spawn(), because the templates name
  // their components by type. The members are already built when this body runs, so res can take
  // the extra folder.
  RigTest() {
    registerAnimTypes();
    registerRenderTypes();
    // Templates come from the asset folder given to res, while their clip sets are written by the
    // build into the generated folder. Without this second folder the rigs would have no clips.
    res.addResourceFolder(DUSTLINE_GENERATED_DIR "/resources");
  }

  SceneObject& spawn(const std::string& rig) {
    SceneObject* obj = res.instantiate(rig);
    // The function returns a reference and so cannot use a fatal GoogleTest assertion. The
    // exception ends the test, and GoogleTest reports it as a failure.
    if (!obj) throw std::runtime_error("no template " + rig);
    return *obj;
  }

  // Plays `clip` and steps the world to `seconds` into it.
  Animation& playTo(SceneObject& rig, const char* clip, float seconds) {
    // The world is not ticked: setTime() places the state at the wanted second and sample() writes
    // that pose to the bones at once. A test can therefore look at exact fractions of a clip in
    // any order. The rig must have an Animation and the clip must exist, since neither pointer is
    // checked.
    Animation& anim = *rig.getComponent<Animation>();
    anim.play(clip);
    anim.state(clip)->setTime(seconds);
    anim.sample();
    return anim;
  }

  // A bone by its name, wherever the rig hangs it (the soldier's rig has a few more joints
  // between the hips and the limbs than the others).
  static Transform* find(SceneObject& rig, std::string_view name) {
    // A depth-first search with its own stack. Children are pushed in order and popped from the
    // back, so if a name occurred twice, the one under the later child would be found first.
    std::vector<Transform*> stack{&rig.transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t->object().name() == name) return t;
      for (Transform* child : t->children()) stack.push_back(child);
    }
    // Records the failure but lets the test go on. Returning the root instead of nullptr means
    // callers can dereference the result without a check.
    ADD_FAILURE() << "no bone " << name;
    return &rig.transform();
  }

  static float worldY(SceneObject& rig, const char* bone) { return find(rig, bone)->position().y; }

  // Which way a hanging limb points along Z: positive is forward.
  static float swingZ(SceneObject& rig, const char* bone) {
    // The limb is taken to hang along its local -Y. The result is the sine of a pure fore-and-aft
    // swing: a turn of -30 degrees about X gives 0.5. It uses the local rotation, so a lean of the
    // parent does not count.
    return (find(rig, bone)->localRotation() * Vec3(0.0f, -1.0f, 0.0f)).z;
  }

  // Declared first because res and animations are built with it and must be destroyed before it.
  World world;
  Resources res{world, DUSTLINE_ASSET_DIR};
  Animations animations{world};
};

TEST_F(RigTest, EveryRigLoadsWithItsClipsAndCatalogMeshes) {
  const auto& names = catalogMeshNames();
  for (const RigCase& c : rigCases()) {
    SCOPED_TRACE(c.rig);
    SceneObject& rig = spawn(c.rig);
    Animation* anim = rig.getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : c.clips) {
      EXPECT_NE(anim->state(clip), nullptr) << clip;
      EXPECT_GT(anim->clipLength(clip), 0.0f) << clip;
    }
    // Together with the loop above this makes the two sets equal: each listed clip exists, and
    // there is no room for another.
    EXPECT_EQ(anim->clipCount(), static_cast<int>(c.clips.size())) << "no clips beyond the listed ones";

    // Every part is drawn with a mesh the catalog knows.
    std::vector<Transform*> stack{&rig.transform()};
    int renderers = 0;
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Plain joints carry no renderer and are passed over, but their children are still visited.
      if (auto* r = t->object().getComponent<MeshRenderer>()) {
        ++renderers;
        EXPECT_NE(std::find(names.begin(), names.end(), r->mesh), names.end()) << r->mesh;
      }
      for (Transform* child : t->children()) stack.push_back(child);
    }
    // Without this check a rig that had lost all its meshes would pass, since the loop would have
    // had nothing to compare.
    EXPECT_GT(renderers, 0);
  }
}

TEST_F(RigTest, HumanoidsStartIdleAndStandAtTheirHeight) {
  struct Height {
    const char* rig;
    float minHead, maxHead;
  };
  for (const Height& h : {Height{"Rigs/Soldier", 1.6f, 2.0f}, Height{"Rigs/Terrorist", 1.6f, 2.0f},
                          Height{"Rigs/Zombie", 1.6f, 2.0f}, Height{"Rigs/Boss", 2.3f, 2.9f}}) {
    SCOPED_TRACE(h.rig);
    SceneObject& rig = spawn(h.rig);
    Animation& anim = *rig.getComponent<Animation>();
    EXPECT_TRUE(anim.isPlaying("idle")) << "idle plays automatically";
    // One step lets idle write its pose to the bones before the heights are measured.
    world.tick(0.02);
    // The head mesh rises about a quarter metre from its joint.
    const float top = worldY(rig, "Head") + 0.27f * rig.transform().localScale().y;
    EXPECT_GT(top, h.minHead);
    EXPECT_LT(top, h.maxHead);
    EXPECT_NEAR(worldY(rig, "LeftFoot"), 0.1f * rig.transform().localScale().y, 0.05f)
        << "feet on the ground";
  }
}

TEST_F(RigTest, WalkAndRunSwingTheLegsInOppositionAndTheArmsAgainstThem) {
  const char* lLeg = "LeftUpperLeg";
  const char* rLeg = "RightUpperLeg";
  const char* lArm = "LeftUpperArm";
  for (const char* rigName : {"Rigs/Soldier", "Rigs/Terrorist", "Rigs/Zombie", "Rigs/Boss"}) {
    for (const char* clip : {"walk", "run"}) {
      SCOPED_TRACE(std::string(rigName) + " " + clip);
      SceneObject& rig = spawn(rigName);
      Animation& anim = *rig.getComponent<Animation>();
      const float length = anim.clipLength(clip);
      EXPECT_EQ(anim.state(clip)->wrapMode(), WrapMode::Loop);

      // A quarter and three quarters of the clip are half a cycle apart, so in a symmetric stride
      // the legs have changed places between the two samples.
      playTo(rig, clip, 0.25f * length);
      const float leftA = swingZ(rig, lLeg), rightA = swingZ(rig, rLeg), armA = swingZ(rig, lArm);
      playTo(rig, clip, 0.75f * length);
      const float leftB = swingZ(rig, lLeg), rightB = swingZ(rig, rLeg), armB = swingZ(rig, lArm);

      // 0.1 corresponds to about 6 degrees of swing and 0.05 to about 3, enough to tell a stride
      // from a leg that stands still.
      EXPECT_GT(leftA, 0.1f) << "left leg forward a quarter in";
      EXPECT_LT(rightA, -0.05f) << "right leg back at the same time";
      EXPECT_LT(leftB, -0.1f) << "half a stride later the left leg is back";
      EXPECT_GT(rightB, 0.05f);
      // The arm is compared with itself at the other sample and not with zero, so a rig may carry
      // its arms in front of the body and still pass.
      EXPECT_LT(armA, armB) << "the left arm swings back while the left leg goes forward";
    }
  }
}

TEST_F(RigTest, RunIsFasterWithBiggerSwingsAndLeansForward) {
  for (const char* rigName : {"Rigs/Soldier", "Rigs/Zombie", "Rigs/Boss"}) {
    SCOPED_TRACE(rigName);
    SceneObject& rig = spawn(rigName);
    Animation& anim = *rig.getComponent<Animation>();
    // A stride is one pass through the clip, so the shorter clip has the quicker steps.
    EXPECT_LT(anim.clipLength("run"), anim.clipLength("walk"));
    playTo(rig, "walk", 0.25f * anim.clipLength("walk"));
    // The walk values have to be read before the next playTo(), which writes the run pose over the
    // same bones.
    const float walkSwing = swingZ(rig, "LeftUpperLeg");
    // The Z part of the spine's turned up axis is the sine of a forward lean. The run must exceed
    // the walk by 0.05, or about 3 degrees when upright.
    const float walkLean = (find(rig, "Spine")->localRotation() * Vec3(0, 1, 0)).z;
    playTo(rig, "run", 0.25f * anim.clipLength("run"));
    EXPECT_GT(swingZ(rig, "LeftUpperLeg"), walkSwing);
    EXPECT_GT((find(rig, "Spine")->localRotation() * Vec3(0, 1, 0)).z, walkLean + 0.05f);
  }
}

TEST_F(RigTest, DeathsFallToTheGroundInDifferentWaysAndHold) {
  struct Death {
    const char* rig;
    const char* clip;
  };
  const Death deaths[] = {
      {"Rigs/Soldier", "dead1"},   {"Rigs/Soldier", "dead2"},   {"Rigs/Soldier", "dead3"},
      {"Rigs/Terrorist", "dead1"}, {"Rigs/Terrorist", "dead2"}, {"Rigs/Terrorist", "dead3"},
      {"Rigs/Zombie", "death1"},   {"Rigs/Zombie", "death2"},   {"Rigs/Zombie", "death3"}};
  std::vector<Vec3> headEnds;
  for (const Death& d : deaths) {
    SCOPED_TRACE(std::string(d.rig) + " " + d.clip);
    SceneObject& rig = spawn(d.rig);
    Animation& anim = *rig.getComponent<Animation>();
    const float length = anim.clipLength(d.clip);
    EXPECT_GE(length, 1.0f);
    EXPECT_LE(length, 1.5f);
    anim.play(d.clip);
    // The first step applies the opening pose, so the start heights used in the messages belong to
    // this clip.
    world.tick(0.02);
    const float hipsStart = worldY(rig, "Hips"), headStart = worldY(rig, "Head");
    // Goes about half a second past the end. A clip of 1 s gets roughly 30 steps, so the checks
    // below see the held pose and not the last moment of the fall.
    for (float t = 0.0f; t < length + 0.5f; t += 0.05f) world.tick(0.05);
    const float hipsEnd = worldY(rig, "Hips");
    const Vec3 head = find(rig, "Head")->position();
    EXPECT_LT(hipsEnd, 0.3f) << "lying down, from " << hipsStart;
    EXPECT_LT(head.y, 0.4f) << "head on the ground, from " << headStart;
    EXPECT_TRUE(anim.isPlaying(d.clip)) << "a death holds its last pose";
    // Another second of steps must leave the hips where they are; a looping clip or a blend back
    // to idle would lift them.
    for (int i = 0; i < 20; ++i) world.tick(0.05);
    EXPECT_FLOAT_EQ(worldY(rig, "Hips"), hipsEnd) << "and stays there";
    // Only the soldier's results are kept. They arrive in the order dead1, dead2, dead3, which the
    // indexes below depend on.
    if (std::string(d.rig) == "Rigs/Soldier") headEnds.push_back(head);
  }
  ASSERT_EQ(headEnds.size(), 3u);
  EXPECT_LT(headEnds[0].z, -0.5f) << "dead1 falls backwards";
  EXPECT_GT(headEnds[1].z, 0.5f) << "dead2 falls forwards";
  EXPECT_LT(headEnds[2].x, -0.5f) << "dead3 falls to the side";
}

TEST_F(RigTest, ActionClipsMoveWhatTheirNamesSay) {
  SceneObject& boss = spawn("Rigs/Boss");
  Animation& bossAnim = *boss.getComponent<Animation>();
  const float jump = bossAnim.clipLength("jump");
  playTo(boss, "jump", 0.0f);
  // The opening height of the hips serves as the reference for the crouch, the leap and the
  // landing.
  const float standing = boss.transform().find("Hips")->localPosition().y;
  playTo(boss, "jump", 0.2f * jump);
  EXPECT_LT(boss.transform().find("Hips")->localPosition().y, standing - 0.1f) << "crouches first";
  playTo(boss, "jump", 0.49f * jump);
  EXPECT_GT(boss.transform().find("Hips")->localPosition().y, standing + 0.5f) << "then leaps";
  playTo(boss, "jump", jump);
  EXPECT_NEAR(boss.transform().find("Hips")->localPosition().y, standing, 1e-3f) << "and lands";

  SceneObject& soldier = spawn("Rigs/Soldier");
  const char* arm = "RightUpperArm";
  Animation& sAnim = playTo(soldier, "shoot_ak47", 0.0f);
  EXPECT_EQ(sAnim.state("shoot_ak47")->wrapMode(), WrapMode::Once);
  EXPECT_LE(sAnim.clipLength("shoot_ak47"), 0.2f);
  // The pose at time 0 is the aim. Recoil and return are both measured against it.
  const Quat aim = find(soldier, arm)->localRotation();
  playTo(soldier, "shoot_ak47", 0.03f);
  // The dot product of two unit quaternions is the cosine of half the angle between them, so less
  // than 0.999 means the arm has turned by more than about 5 degrees.
  EXPECT_LT(glm::dot(aim, find(soldier, arm)->localRotation()), 0.999f) << "recoil moves the arm";
  playTo(soldier, "shoot_ak47", sAnim.clipLength("shoot_ak47"));
  // The absolute value accepts q and -q as the same pose. Above 0.9999 the remaining difference is
  // below about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(aim, find(soldier, arm)->localRotation())), 0.9999f) << "and returns";

  // Reload lowers and rolls the weapon, then brings it back to where it started.
  SceneObject& arms = spawn("Rigs/WeaponArms");
  const char* weapon = "RightUpperArm/RightLowerArm/RightHand/Weapon";
  Animation& aAnim = playTo(arms, "reload", 0.0f);
  EXPECT_NEAR(aAnim.clipLength("reload"), 2.0f, 0.5f);
  const Vec3 held = arms.transform().find(weapon)->position();
  // The weapon's up axis is kept as well as its position, because a roll about its own length
  // would hardly move it. A dot product below 0.9 means a tilt of more than about 26 degrees.
  const Vec3 heldUp = arms.transform().find(weapon)->rotation() * Vec3(0, 1, 0);
  playTo(arms, "reload", 0.5f * aAnim.clipLength("reload"));
  EXPECT_LT(arms.transform().find(weapon)->position().y, held.y - 0.02f) << "lowered";
  EXPECT_LT(glm::dot(arms.transform().find(weapon)->rotation() * Vec3(0, 1, 0), heldUp), 0.9f) << "tilted";
  playTo(arms, "reload", aAnim.clipLength("reload"));
  EXPECT_NEAR(glm::distance(arms.transform().find(weapon)->position(), held), 0.0f, 1e-3f) << "back";

  playTo(arms, "draw", 0.0f);
  const float drawStart = arms.transform().find(weapon)->position().y;
  playTo(arms, "draw", aAnim.clipLength("draw"));
  EXPECT_GT(arms.transform().find(weapon)->position().y, drawStart + 0.1f) << "draw raises from below";
}

TEST_F(RigTest, TheSoldiersUpperBodyTurnsAboutItsLocalAxesToAim) {
  SceneObject& soldier = spawn("Rigs/Soldier");
  // Puts the rig into the aim pose once. The turns below are written straight to the bone, and no
  // further sample or step follows that could overwrite them.
  playTo(soldier, "shoot_ak47", 0.0f);
  Transform& upper = *find(soldier, "UpperBody");
  Transform& chest = *find(soldier, "Chest");
  // At rest its local up is the aim (forward), its local x points down and its local z left.
  EXPECT_GT(glm::dot(upper.up(), kForward), 0.9999f);
  EXPECT_GT(glm::dot(upper.right(), -kUp), 0.9999f);
  EXPECT_GT(glm::dot(upper.forward(), -kRight), 0.9999f);
  EXPECT_GT(chest.forward().z, 0.95f) << "the plain frames below it are as on the other rigs";
  // Its parent holds it, a belt and the two leg roots, in that order.
  const Transform& pelvis = *upper.parent();
  // Has to be fatal, since the next two lines index children 2 and 3.
  ASSERT_EQ(pelvis.childCount(), 4);
  EXPECT_EQ(pelvis.child(2)->child(0)->object().name(), "LeftUpperLeg");
  EXPECT_EQ(pelvis.child(3)->child(0)->object().name(), "RightUpperLeg");

  // A negative turn about local x turns the chest right; a negative one about local z, down.
  upper.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  EXPECT_GT(glm::dot(upper.up(), kRight), 0.9999f);
  EXPECT_GT(chest.forward().x, 0.95f);
  // At -30 about local z the up axis gets a part of sin 30 = 0.5 along local x. Local x points
  // down at rest, hence the expected height of -0.5.
  upper.setLocalEulerAngles({0.0f, 0.0f, -30.0f});
  EXPECT_NEAR(upper.up().y, -0.5f, 1e-4f);
  EXPECT_LT(chest.forward().y, -0.4f);
  // Back to rest, or the rifle and muzzle checks below would measure a chest that looks down.
  upper.setLocalEulerAngles({0.0f, 0.0f, 0.0f});

  // Shooting, the rifle points ahead from the chest and its muzzle stands clear of the body.
  Transform& rifle = *find(soldier, "Rifle");
  Transform& muzzle = *find(soldier, "Muzzle");
  EXPECT_GT(rifle.forward().z, 0.9f);
  EXPECT_GT(muzzle.position().z, 0.7f);
  EXPECT_GT(muzzle.position().y, 1.1f);
  EXPECT_LT(muzzle.position().y, 1.7f);
  EXPECT_FALSE(muzzle.object().activeSelf()) << "the flash shows only during a shot";
}

TEST_F(RigTest, ArmsHoldTheWeaponInViewAndSwingIt) {
  SceneObject& arms = spawn("Rigs/WeaponArms");
  const char* weapon = "RightUpperArm/RightLowerArm/RightHand/Weapon";
  const char* leftHand = "LeftUpperArm/LeftLowerArm/LeftHand";
  Transform& w = *arms.transform().find(weapon);
  playTo(arms, "idle", 0.0f);
  // The opening pose of idle is the rest position that each action clip below is compared with.
  const Vec3 rest = w.position();
  EXPECT_GT(rest.z, 0.3f) << "in front of the camera";
  EXPECT_LT(rest.y, 0.0f);
  EXPECT_GT(rest.y, -0.35f) << "low in the view but not below it";
  EXPECT_GT(w.forward().z, 0.98f) << "the weapon points ahead";
  EXPECT_LT(glm::distance(arms.transform().find(leftHand)->position(), rest), 0.25f) << "both hands on it";

  struct Swing {
    const char* clip;
    float at;  // fraction of the clip where the weapon is furthest from rest
  };
  // The moments differ by clip: deploy begins away from rest, pullin ends there, and the others
  // are furthest out partway through.
  for (const Swing& s : {Swing{"throw", 0.35f}, Swing{"slash1", 0.3f}, Swing{"slash2", 0.3f},
                         Swing{"stab", 0.45f}, Swing{"pullin", 1.0f}, Swing{"deploy", 0.0f}}) {
    SCOPED_TRACE(s.clip);
    Animation& anim = playTo(arms, s.clip, s.at * arms.getComponent<Animation>()->clipLength(s.clip));
    EXPECT_GT(glm::distance(w.position(), rest), 0.1f) << "the weapon moves well away";
    // pullin finishes with the weapon put away, so it is the one clip here that does not come
    // back.
    if (std::string(s.clip) != "pullin") {
      playTo(arms, s.clip, anim.clipLength(s.clip));
      EXPECT_LT(glm::distance(w.position(), rest), 1e-3f) << "and comes back to rest";
    }
  }
  playTo(arms, "throw", 0.35f * arms.getComponent<Animation>()->clipLength("throw"));
  // Distance alone would also accept a swing to the side or downwards, so the throw's height is
  // checked separately.
  EXPECT_GT(w.position().y, rest.y + 0.2f) << "a throw goes over the shoulder";
}

using test::readFile;

TEST(RigGenerator, IsDeterministicAndMatchesTheFilesOnDisk) {
  const auto first = riggen::allOutputs();
  const auto second = riggen::allOutputs();
  // Has to be fatal: the loop indexes both lists by the length of the first.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].path);
    EXPECT_EQ(first[i].path, second[i].path);
    // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both texts
    // in full.
    EXPECT_TRUE(first[i].text == second[i].text) << "same bytes on every run";
    // Templates are committed to the assets; clip sets are written by the build.
    const bool isTemplate = first[i].path.rfind("templates/", 0) == 0;
    const std::string onDisk = isTemplate ? std::string(DUSTLINE_ASSET_DIR) + "/" + first[i].path
                                          : std::string(DUSTLINE_GENERATED_DIR) + "/" + first[i].path;
    // A change to the generator makes this fail until the committed templates are written again,
    // so both have to be changed together.
    EXPECT_TRUE(readFile(onDisk) == first[i].text)
        << onDisk << " is stale; regenerate with: riggen --out assets --only templates";
  }
}

}  // namespace
}  // namespace dl
