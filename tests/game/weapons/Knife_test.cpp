// The knife: its reach, what a cut leaves and whom it tells, its rate, and the clip lookup.
#include "game/weapons/Knife.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

// Swings the drawn knife at boxes set at measured distances and checks the damage, effects and
// sounds that follow. A press starts the swing, and half a second later a ray from the camera
// decides what is cut; the cut sends 300 damage to the struck object and its ancestors. Tests that
// loop over targets destroy each one and wait 1.5 s, so that neither the swing interval nor a
// leftover effect reaches the next case.
class KnifeTest : public WeaponScene {
 protected:
  Knife& knife() {
    drawSlot(0);
    run(1.1);
    return script<Knife>("Knife");
  }
  // A wall straight ahead of the camera whose face is `distance` away.
  dl::SceneObject& wallAt(float distance, const std::string& tag) {
    // The box is 1 deep, so its centre lies half a unit behind its face: for a distance of 2.9 the
    // centre is at z = 3.4.
    return box("Target", tag, {0.0f, 1.6f, distance + 0.5f}, {2.0f, 2.0f, 1.0f});
  }
};

TEST_F(KnifeTest, CutsWhatIsWithinReachHalfASecondIntoTheSwing) {
  // 2.9 and 3.1 close in on the reach from both sides, so a small change to it shows up here.
  const std::pair<float, bool> cases[] = {{1.0f, true}, {2.9f, true}, {3.1f, false}, {6.0f, false}};
  for (const auto& [distance, cut] : cases) {
    SCOPED_TRACE(distance);
    audio->clearPlayLog();
    Knife& k = knife();
    dl::SceneObject& target = wallAt(distance, "Enemy");
    k.MeleeAttackStart();
    run(0.46);
    EXPECT_TRUE(probeOf(target).hits.empty()) << "nothing before the swing lands";
    EXPECT_EQ(played("Sounds/KnifeSlash"), 0);
    // 0.46 s plus 0.08 s is 0.54 s, just past the moment of the cut.
    run(0.08);
    EXPECT_EQ(played("Sounds/KnifeSlash"), 1) << "the swing sounds whether it reaches or not";
    EXPECT_EQ(probeOf(target).hits, cut ? std::vector<int>{300} : std::vector<int>{});
    EXPECT_EQ(activeWithTag("Blood"), cut ? 1 : 0);
    world.destroy(target);
    run(1.5);
  }
}

TEST_F(KnifeTest, ACutLeavesSmokeOnTerrainBloodOnAnEnemyAndNothingElse) {
  // "Enemy1" takes the damage but leaves no blood: the knife's effect goes by the exact tag
  // "Enemy", while its damage ignores the tag.
  const std::pair<const char*, const char*> cases[] = {
      {"Terrain", "Smoke"}, {"Enemy", "Blood"}, {"Enemy1", nullptr}, {"Untagged", nullptr}};
  for (const auto& [tag, effect] : cases) {
    SCOPED_TRACE(tag);
    Knife& k = knife();
    dl::SceneObject& target = wallAt(2.0f, tag);
    k.MeleeAttackStart();
    run(0.54);
    EXPECT_EQ(probeOf(target).total(), 300) << "every kind of target is sent the cut";
    EXPECT_EQ(activeWithTag("Smoke"), effect && std::string(effect) == "Smoke" ? 1 : 0);
    EXPECT_EQ(activeWithTag("Blood"), effect && std::string(effect) == "Blood" ? 1 : 0);
    // Cases without an effect have a null name, which must not reach the tag search.
    if (effect) {
      const dl::Vec3 at = world.findWithTag(effect)->transform().position();
      EXPECT_NEAR(at.z, 2.0f, 1e-3f) << "at the point the ray struck";
    }
    world.destroy(target);
    run(1.5);
  }
}

TEST_F(KnifeTest, TheCutReachesTheObjectAndEveryAncestorButNoChild) {
  Knife& k = knife();
  dl::SceneObject& body = world.createObject("Soldier");
  body.addComponent<DamageTaken>();
  dl::SceneObject& chest = world.createObject("Chest", &body.transform());
  chest.addComponent<DamageTaken>();
  // The chain runs from Soldier through Chest and Face down to Badge. The ray strikes Face, in the
  // middle, so the test can tell upward sending from downward.
  dl::SceneObject& face = box("Face", "Enemy", {0.0f, 1.6f, 2.5f}, {1.0f, 1.0f, 1.0f});
  face.transform().setParent(&chest.transform());
  dl::SceneObject& badge = world.createObject("Badge", &face.transform());
  badge.addComponent<DamageTaken>();
  k.MeleeAttackStart();
  run(0.54);
  EXPECT_EQ(probeOf(face).hits, std::vector<int>{300});
  EXPECT_EQ(probeOf(chest).hits, std::vector<int>{300});
  EXPECT_EQ(probeOf(body).hits, std::vector<int>{300});
  EXPECT_TRUE(probeOf(badge).hits.empty());
}

TEST_F(KnifeTest, OneSwingPerOneAndAHalfSeconds) {
  Knife& k = knife();
  dl::SceneObject& target = wallAt(2.0f, "Enemy");
  const double start = now();
  // The first press swings and blocks those at 0.4, 1.0 and 1.46. The one at 1.56 swings again and
  // blocks 2.0 until 3.06, so 3.1 is the third. A refused press must not restart the wait, or 1.46
  // would block 1.56.
  const double pressesAt[] = {0.0, 0.4, 1.0, 1.46, 1.56, 2.0, 3.1};
  for (double at : pressesAt) {
    // Waits are measured from the common start, so frame rounding does not build up from press to
    // press.
    run(start + at - now());
    k.MeleeAttackStart();
    if (at == 0.0) {
      EXPECT_TRUE(k.inAttack);
    }
  }
  // Runs to about 4.3 s, past the last swing's cut at 3.6 s and its end at 4.1 s.
  run(1.2);
  EXPECT_EQ(probeOf(target).hits.size(), 3u) << "the presses at 0, 1.56 and 3.1 swing";
  EXPECT_EQ(played("Sounds/KnifeSlash"), 3);
  EXPECT_FALSE(k.inAttack) << "each swing is over a second after its press";
}

TEST_F(KnifeTest, ClipLookupTakesTheLastNameThatContainsTheFragment) {
  struct Case {
    std::vector<std::string> clips;
    const char* fragment;
    const char* found;
  };
  // Letter case is ignored: "draw" fits both "Draw" and "draw_fast", and the later one wins. With
  // no match, or no clips at all, the fragment itself comes back.
  const Case cases[] = {
      {{"Draw", "idle", "draw_fast"}, "draw", "draw_fast"},
      {{"knife_DRAW", "idle"}, "Draw", "knife_DRAW"},
      {{"idle", "slash"}, "draw", "draw"},
      {{}, "idle", "idle"},
  };
  for (const Case& c : cases) {
    // Each case gets its own object, so clips from an earlier case cannot match.
    dl::SceneObject& o = world.createObject("Clips");
    auto& anim = o.addComponent<dl::Animation>();
    for (const std::string& name : c.clips) {
      auto clip = std::make_shared<dl::AnimationClip>();
      clip->name = name;
      clip->length = 1.0f;
      anim.addClip(clip);
    }
    EXPECT_EQ(Knife::AnimaStr(&anim, c.fragment), c.found) << c.fragment;
    world.destroy(o);
  }
  // On the arms' own clips the draw is "draw1" and the rest pose "idle_2".
  Knife& k = knife();
  EXPECT_EQ(Knife::AnimaStr(k.weaponAnim, k.DrawAnimation), "draw1");
  EXPECT_EQ(Knife::AnimaStr(k.weaponAnim, "idle"), "idle_2");
}

TEST_F(KnifeTest, DrawingShowsNoAmmunitionAndPlaysTheDrawClip) {
  // Draws the slot directly because knife() waits 1.1 s, by which time the draw clip has given way
  // to the rest pose.
  drawSlot(0);
  EXPECT_EQ(ammoText(), "00");
  Knife& k = script<Knife>("Knife");
  EXPECT_TRUE(k.weaponAnim->isPlaying("draw1"));
  run(1.1);
  EXPECT_TRUE(k.weaponAnim->isPlaying("idle_2"));
}

}  // namespace
}  // namespace game
