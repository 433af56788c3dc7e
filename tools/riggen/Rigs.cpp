/*
 * Builds the rig templates as nested JSON bones with meshes, colours and an Animation component on
 * the root. humanoidTemplate takes its colours and proportions from lookOf and assembles the body
 * from arm and leg. The first-person arms take their rest pose from ArmsPose, and the holder
 * refers to the arms by template path. Bone names and nesting must agree with the paths in
 * Bones.h, since the clips address bones by those paths.
 */
#include "Rigs.h"

#include <stdexcept>

#include "Bones.h"
#include "ClipWriter.h"
#include "Pose.h"

namespace riggen {

using json = nlohmann::ordered_json;

namespace {

// Colours are RGB in the range 0 to 1. The offsets are measured before scale is applied, since
// scale goes on the root alone.
struct Look {
  V3 torso, arms, legs, skin, feet;
  float scale = 1.0f;       // whole figure; the boss is 2.6 m instead of 1.8 m
  float shoulderX = 0.13f;  // half the shoulder width at the chest
  float hipX = 0.1f;
  bool scarf = false;
  V3 scarfColor{};
};

// Maps a rig name to its appearance. Matching is exact and case-sensitive.
Look lookOf(const std::string& rig) {
  if (rig == "Soldier")
    return {{0.45f, 0.5f, 0.3f},
            {0.42f, 0.47f, 0.28f},
            {0.4f, 0.44f, 0.27f},
            {0.95f, 0.82f, 0.7f},
            {0.3f, 0.27f, 0.22f}};
  if (rig == "Terrorist") {
    Look l{{0.2f, 0.2f, 0.22f},
           {0.22f, 0.21f, 0.22f},
           {0.18f, 0.18f, 0.2f},
           {0.85f, 0.68f, 0.55f},
           {0.15f, 0.14f, 0.13f}};
    l.scarf = true;
    l.scarfColor = {0.7f, 0.1f, 0.08f};
    return l;
  }
  // Torn clothes: the forearms are bare skin.
  if (rig == "Zombie")
    return {{0.28f, 0.26f, 0.24f},
            {0.55f, 0.64f, 0.5f},
            {0.25f, 0.24f, 0.22f},
            {0.55f, 0.64f, 0.5f},
            {0.2f, 0.18f, 0.16f}};
  if (rig == "Boss") {
    Look l{{0.45f, 0.07f, 0.06f},
           {0.12f, 0.1f, 0.1f},
           {0.1f, 0.08f, 0.08f},
           {0.6f, 0.35f, 0.3f},
           {0.06f, 0.05f, 0.05f}};
    // 1.8 m times 1.44 is 2.592 m, close to the 2.6 m wanted.
    l.scale = 1.44f;
    l.shoulderX = 0.17f;
    l.hipX = 0.12f;
    return l;
  }
  // An unknown name stops generation instead of yielding a figure with default colours.
  throw std::invalid_argument("unknown rig " + rig);
}

json colour(const V3& c) {
  // The fourth component is alpha, fixed at fully opaque.
  return json::array({rounded(c[0]), rounded(c[1]), rounded(c[2]), 1.0});
}

json renderer(const std::string& mesh, const V3& c) {
  json r;
  r["type"] = "MeshRenderer";
  // A braced list of pairs that each start with a string becomes a JSON object, not an array.
  r["fields"] = {{"mesh", mesh}, {"color", colour(c)}};
  return r;
}

// An empty mesh name gives a bare joint with no components, as for the shoulders, neck, chest and
// hips.
json bone(const std::string& name, const V3& position, const std::string& mesh = {}, const V3& c = {}) {
  json b;
  b["name"] = name;
  b["position"] = vec(position);
  if (!mesh.empty()) b["components"] = json::array({renderer(mesh, c)});
  return b;
}

json animation(const std::string& clipSet, const std::string& defaultClip, bool autoPlay = true) {
  json a;
  a["type"] = "Animation";
  // The clip set name is wrapped in an explicit array because the field holds a list, even for one
  // set.
  a["fields"] = {
      {"clips", json::array({clipSet})}, {"defaultClip", defaultClip}, {"playAutomatically", autoPlay}};
  return a;
}

// Builds one arm, shoulder to hand. The sign of x picks the side: negative is left, and the upper
// arm then moves a further 0.09 the same way.
json arm(const std::string& side, float x, const Look& l) {
  json shoulder = bone(side + "Shoulder", {x, 0.14f, 0.0f});
  json upper = bone(side + "UpperArm", {x > 0 ? 0.09f : -0.09f, 0.0f, 0.0f}, "upper_arm", l.arms);
  json lower = bone(side + "LowerArm", {0.0f, -0.3f, 0.0f}, "lower_arm", l.arms);
  // Indexing a missing key yields null, and push_back turns null into an array, so children needs
  // no setup. Each bone must receive its children before it is moved into its parent.
  lower["children"].push_back(bone(side + "Hand", {0.0f, -0.27f, 0.0f}, "hand", l.skin));
  upper["children"].push_back(std::move(lower));
  shoulder["children"].push_back(std::move(upper));
  return shoulder;
}

// Starting from hips at 0.93, the offsets of -0.02, -0.42 and -0.41 put the foot joint 0.08 above
// the root. Changing one length without kHipsHeight would lift or sink the feet.
json leg(const std::string& side, float x, const Look& l) {
  json upper = bone(side + "UpperLeg", {x, -0.02f, 0.0f}, "upper_leg", l.legs);
  json lower = bone(side + "LowerLeg", {0.0f, -0.42f, 0.0f}, "lower_leg", l.legs);
  lower["children"].push_back(bone(side + "Foot", {0.0f, -0.41f, 0.0f}, "foot", l.feet));
  upper["children"].push_back(std::move(lower));
  return upper;
}

}  // namespace

json humanoidTemplate(const std::string& rig) {
  const Look l = lookOf(rig);
  json root;
  root["name"] = rig;
  // Scale is written just for figures that differ from 1, which here means the boss.
  if (l.scale != 1.0f) root["scale"] = vec({l.scale, l.scale, l.scale});
  root["components"] = json::array({animation("Anims/" + rig, "idle")});

  json head = bone("Head", {0.0f, 0.02f, 0.0f}, "head", l.skin);
  json neck = bone("Neck", {0.0f, 0.16f, 0.0f});
  // The scarf hangs from the neck beside the head, so it follows the neck's motion but not the
  // head's own turn. No bone path names it, so no body clip keys it.
  if (l.scarf) {
    json scarf = bone("Scarf", {0.0f, 0.02f, 0.0f}, "box", l.scarfColor);
    scarf["scale"] = vec({0.2f, 0.07f, 0.2f});
    neck["children"].push_back(std::move(scarf));
  }
  neck["children"].push_back(std::move(head));
  json chest = bone("Chest", {0.0f, 0.42f, 0.0f});
  chest["children"].push_back(std::move(neck));
  chest["children"].push_back(arm("Left", -l.shoulderX, l));
  chest["children"].push_back(arm("Right", l.shoulderX, l));
  // The spine sits exactly at the hips and carries the torso mesh; the chest joint is 0.42 higher,
  // and the neck and arms branch from there.
  json spine = bone("Spine", {0.0f, 0.0f, 0.0f}, "torso", l.torso);
  spine["children"].push_back(std::move(chest));
  json hips = bone("Hips", {0.0f, bones::kHipsHeight, 0.0f});
  hips["children"].push_back(std::move(spine));
  hips["children"].push_back(leg("Left", -l.hipX, l));
  hips["children"].push_back(leg("Right", l.hipX, l));
  root["children"] = json::array({std::move(hips)});
  return root;
}

json weaponArmsTemplate() {
  const V3 sleeve{0.42f, 0.47f, 0.28f}, skin{0.95f, 0.82f, 0.7f}, gun{1.0f, 1.0f, 1.0f};
  json root;
  root["name"] = "WeaponArms";
  root["components"] = json::array({animation("Anims/WeaponArms", "idle")});
  // The same defaults serve armsClip poses, so a clip that leaves a field alone holds the
  // template's rest value.
  const ArmsPose rest;
  json armR = bone("RightUpperArm", rest.armRPos, "upper_arm", sleeve);
  armR["rotation"] = vec(rest.armR);
  json foreR = bone("RightLowerArm", {0.0f, -0.3f, 0.0f}, "lower_arm", sleeve);
  json handR = bone("RightHand", {0.0f, -0.27f, 0.0f}, "hand", skin);
  // The weapon points along +Z; the hand is pitched by the arm, so it pitches back.
  json weapon = bone("Weapon", {0.0f, -0.06f, 0.0f}, "rifle", gun);
  // The forearm and hand have no rest rotation, so the arm's -75 degrees and the weapon's 75
  // cancel and leave it level.
  weapon["rotation"] = vec(rest.weapon);
  handR["children"].push_back(std::move(weapon));
  foreR["children"].push_back(std::move(handR));
  armR["children"].push_back(std::move(foreR));

  json armL = bone("LeftUpperArm", rest.armLPos, "upper_arm", sleeve);
  armL["rotation"] = vec(rest.armL);
  json foreL = bone("LeftLowerArm", {0.0f, -0.3f, 0.0f}, "lower_arm", sleeve);
  foreL["children"].push_back(bone("LeftHand", {0.0f, -0.27f, 0.0f}, "hand", skin));
  armL["children"].push_back(std::move(foreL));
  // Both upper arms sit directly under the root, because the first-person bone paths begin with
  // them.
  root["children"] = json::array({std::move(armR), std::move(armL)});
  return root;
}

json weaponHolderTemplate() {
  json root;
  root["name"] = "WeaponAnim";
  // Unlike the other rigs, the holder does not play its default clip automatically.
  root["components"] = json::array({animation("Anims/WeaponHolder", "Walk_1", false)});
  json arms;
  arms["template"] = "Rigs/WeaponArms";
  root["children"] = json::array({std::move(arms)});
  return root;
}

}  // namespace riggen
