/*
 * Builds the rig templates as nested JSON objects whose names, joined by slashes, spell the bone
 * paths that the clips key, so names and nesting must stay in step with Bones.h. A humanoid starts
 * from a set of colours and proportions chosen by rig name; the first-person arms take their rest
 * pose from ArmsPose instead. Parts are built from the tips inwards: each gets its children before
 * it is moved into its parent, since a moved-from JSON value no longer holds its content.
 */
#include "Rigs.h"

#include <stdexcept>

#include "Bones.h"
#include "ClipWriter.h"
#include "Pose.h"

namespace riggen {

using json = nlohmann::ordered_json;

namespace {

// What sets one humanoid apart from another; the bone lengths are shared and sit in arm, leg and
// humanoidTemplate. Colours are RGB from 0 to 1. The members up to feet are filled by position in
// lookOf, so their order matters.
struct Look {
  V3 torso, arms, legs, skin, feet;
  float scale = 1.0f;       // whole figure; the boss is 2.6 m instead of 1.8 m
  float shoulderX = 0.13f;  // half the shoulder width at the chest
  // Sideways distance of each upper leg from the middle; the left one gets it negated.
  float hipX = 0.1f;
  bool scarf = false;
  V3 scarfColor{};
  // The riflemen's rig: an aimable upper body (bones::kUpperBody) and a rifle with its muzzle
  // flash; `gear` tints the belt.
  bool aiming = false;
  V3 gear{};
  // The soldier's pack, bedroll, bandolier and hat, which its two looks wear or leave off.
  bool kit = false;
};

Look lookOf(const std::string& rig) {
  if (rig == "Soldier") {
    Look l{{0.45f, 0.5f, 0.3f},
           {0.42f, 0.47f, 0.28f},
           {0.4f, 0.44f, 0.27f},
           {0.95f, 0.82f, 0.7f},
           {0.3f, 0.27f, 0.22f}};
    l.aiming = true;
    l.kit = true;
    l.gear = {0.26f, 0.28f, 0.19f};
    return l;
  }
  if (rig == "Terrorist") {
    Look l{{0.2f, 0.2f, 0.22f},
           {0.22f, 0.21f, 0.22f},
           {0.18f, 0.18f, 0.2f},
           {0.85f, 0.68f, 0.55f},
           {0.15f, 0.14f, 0.13f}};
    l.scarf = true;
    l.scarfColor = {0.7f, 0.1f, 0.08f};
    l.aiming = true;  // a rifleman too: it aims its upper body as the soldier does
    l.gear = {0.12f, 0.11f, 0.1f};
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
    // 1.8 m times 1.44 is about 2.6 m.
    l.scale = 1.44f;
    l.shoulderX = 0.17f;
    l.hipX = 0.12f;
    return l;
  }
  // An unknown name stops the run here, before any of the template is built.
  throw std::invalid_argument("unknown rig " + rig);
}

// Adds an alpha of 1; the muzzle glow needs 0.9 and so writes its colour out itself.
json colour(const V3& c) {
  return json::array({rounded(c[0]), rounded(c[1]), rounded(c[2]), 1.0});
}

json renderer(const std::string& mesh, const V3& c) {
  json r;
  r["type"] = "MeshRenderer";
  r["fields"] = {{"mesh", mesh}, {"color", colour(c)}};
  return r;
}

// A bone at a position local to its parent. Without a mesh it is a bare pivot: no components are
// written and the colour is ignored.
json bone(const std::string& name, const V3& position, const std::string& mesh = {}, const V3& c = {}) {
  json b;
  b["name"] = name;
  b["position"] = vec(position);
  if (!mesh.empty()) b["components"] = json::array({renderer(mesh, c)});
  return b;
}

// A pivot at its parent's origin that changes only the frame of what hangs below it.
json turned(const std::string& name, const V3& euler) {
  json b = bone(name, {0.0f, 0.0f, 0.0f});
  b["rotation"] = vec(euler);
  return b;
}

// A gear piece: a catalog shape scaled on its own object (so it has no children).
json gearPiece(const std::string& name, const V3& position, const V3& scale, const std::string& mesh,
               const V3& c, const V3& rotation = {}, bool active = true) {
  json g = bone(name, position, mesh, c);
  // A zero rotation and an active state of true are left out of the JSON, so only departures from
  // them show.
  if (rotation != V3{}) g["rotation"] = vec(rotation);
  g["scale"] = vec(scale);
  if (!active) g["active"] = false;
  return g;
}

// The rifle in the right hand, level with the forearm of the shooting pose, and at its muzzle the
// flash: hidden until a shot shows it.
json rifle() {
  json r = bone("Rifle", {0.0f, -0.07f, 0.02f}, "rifle", {1.0f, 1.0f, 1.0f});
  r["rotation"] = vec({120.0f, 0.0f, 0.0f});
  json flash = bone("Muzzle", {0.0f, 0.05f, 0.76f});
  // Glow and light sit on this same object, so its one active flag switches both.
  flash["active"] = false;
  flash["scale"] = vec({0.09f, 0.05f, 0.16f});
  json glow;
  glow["type"] = "MeshRenderer";
  glow["fields"] = {{"mesh", "sphere"},
                    {"color", json::array({1.0, 0.78, 0.35, 0.9})},
                    {"blend", 2},
                    {"unlit", true},
                    {"fog", false}};
  json light;
  light["type"] = "Light";
  light["fields"] = {
      {"type", 1}, {"color", json::array({1.0, 0.7, 0.35, 1.0})}, {"intensity", 2.5}, {"range", 5.0}};
  flash["components"] = json::array({std::move(glow), std::move(light)});
  // Pushing onto a key that does not exist yet creates the array, so a bone without children gets
  // no "children" entry at all.
  r["children"].push_back(std::move(flash));
  return r;
}

// The clip set is named by its path under resources without the extension: "Anims/Soldier" is the
// file resources/Anims/Soldier.json.
json animation(const std::string& clipSet, const std::string& defaultClip, bool autoPlay = true) {
  json a;
  a["type"] = "Animation";
  a["fields"] = {
      {"clips", json::array({clipSet})}, {"defaultClip", defaultClip}, {"playAutomatically", autoPlay}};
  return a;
}

// The side gives the bone names and the sign of x gives the direction, so the two must agree:
// "Left" goes with a negative x.
json arm(const std::string& side, float x, const Look& l) {
  json shoulder = bone(side + "Shoulder", {x, 0.14f, 0.0f});
  // Continues outwards from the shoulder: with shoulderX at 0.13 the upper arm starts 0.22 from
  // the chest's middle.
  json upper = bone(side + "UpperArm", {x > 0 ? 0.09f : -0.09f, 0.0f, 0.0f}, "upper_arm", l.arms);
  json lower = bone(side + "LowerArm", {0.0f, -0.3f, 0.0f}, "lower_arm", l.arms);
  json hand = bone(side + "Hand", {0.0f, -0.27f, 0.0f}, "hand", l.skin);
  if (l.aiming && side == "Right") hand["children"].push_back(rifle());
  lower["children"].push_back(std::move(hand));
  upper["children"].push_back(std::move(lower));
  shoulder["children"].push_back(std::move(upper));
  return shoulder;
}

json leg(const std::string& side, float x, const Look& l) {
  json upper = bone(side + "UpperLeg", {x, -0.02f, 0.0f}, "upper_leg", l.legs);
  json lower = bone(side + "LowerLeg", {0.0f, -0.42f, 0.0f}, "lower_leg", l.legs);
  lower["children"].push_back(bone(side + "Foot", {0.0f, -0.41f, 0.0f}, "foot", l.feet));
  upper["children"].push_back(std::move(lower));
  return upper;
}

}  // namespace

// Accepts the rig names known to lookOf. The name also becomes the root's name and picks the clip
// set, so it has to match the file names in allOutputs.
json humanoidTemplate(const std::string& rig) {
  const Look l = lookOf(rig);
  json root;
  root["name"] = rig;
  if (l.scale != 1.0f) root["scale"] = vec({l.scale, l.scale, l.scale});
  root["components"] = json::array({animation("Anims/" + rig, "idle")});

  json head = bone("Head", {0.0f, 0.02f, 0.0f}, "head", l.skin);
  json neck = bone("Neck", {0.0f, 0.16f, 0.0f});
  // The scarf hangs from the neck beside the head, so it does not follow the head's own turns; the
  // hat below is a child of the head and does.
  if (l.scarf) {
    json scarf = bone("Scarf", {0.0f, 0.02f, 0.0f}, "box", l.scarfColor);
    scarf["scale"] = vec({0.2f, 0.07f, 0.2f});
    neck["children"].push_back(std::move(scarf));
  }
  if (l.kit)  // the second look's wide-brimmed hat, off unless a template wears it
    head["children"].push_back(
        gearPiece("Boonie", {0.0f, 0.235f, -0.005f}, {0.44f, 0.025f, 0.44f}, "cylinder", l.gear, {}, false));
  neck["children"].push_back(std::move(head));
  json chest = bone("Chest", {0.0f, 0.42f, 0.0f});
  chest["children"].push_back(std::move(neck));
  chest["children"].push_back(arm("Left", -l.shoulderX, l));
  chest["children"].push_back(arm("Right", l.shoulderX, l));
  if (l.kit) {
    // A field pack with a bedroll on top (worn by default), and a bandolier across the chest.
    chest["children"].push_back(
        gearPiece("Pack", {0.0f, -0.05f, -0.26f}, {0.34f, 0.4f, 0.18f}, "box", l.gear));
    // The scale is in the cylinder's own axes: 0.4 along its Y, which the 90 degree turn about Z
    // lays across the back.
    chest["children"].push_back(gearPiece("Bedroll", {0.0f, 0.2f, -0.26f}, {0.13f, 0.4f, 0.13f}, "cylinder",
                                          {0.45f, 0.4f, 0.3f}, {0.0f, 0.0f, 90.0f}));
    chest["children"].push_back(gearPiece("Bandolier", {0.0f, -0.03f, 0.125f}, {0.06f, 0.5f, 0.03f}, "box",
                                          {0.35f, 0.25f, 0.15f}, {0.0f, 0.0f, 35.0f}, false));
  }
  json spine = bone("Spine", {0.0f, 0.0f, 0.0f}, "torso", l.torso);
  spine["children"].push_back(std::move(chest));
  json hips = bone("Hips", {0.0f, bones::kHipsHeight, 0.0f});
  if (l.aiming) {
    // Undoes Pelvis's turn, so the spine ends up in the hips' frame and takes the same key values
    // as on the plain rig. UpperBody stays between the two turns, where its local angles aim the
    // body.
    json torso = turned("Torso", bones::kUnturnEuler);
    torso["children"].push_back(std::move(spine));
    json upperBody = bone("UpperBody", {0.0f, 0.0f, 0.0f});
    upperBody["children"].push_back(std::move(torso));
    json leftLeg = turned("LeftLeg", bones::kUnturnEuler);
    leftLeg["children"].push_back(leg("Left", -l.hipX, l));
    json rightLeg = turned("RightLeg", bones::kUnturnEuler);
    rightLeg["children"].push_back(leg("Right", l.hipX, l));
    // Turned back on its own object, since it hangs directly from Pelvis.
    json belt =
        gearPiece("Belt", {0.0f, 0.0f, 0.0f}, {0.4f, 0.07f, 0.27f}, "box", l.gear, bones::kUnturnEuler);
    json pelvis = turned("Pelvis", bones::kPelvisEuler);
    // Children in this order: the soldier's walk clip drives the subtrees of children 2 and 3.
    pelvis["children"] =
        json::array({std::move(upperBody), std::move(belt), std::move(leftLeg), std::move(rightLeg)});
    hips["children"].push_back(std::move(pelvis));
  } else {
    // The plain rig: spine and legs hang straight from the hips, as the paths without Pelvis
    // expect.
    hips["children"].push_back(std::move(spine));
    hips["children"].push_back(leg("Left", -l.hipX, l));
    hips["children"].push_back(leg("Right", l.hipX, l));
  }
  root["children"] = json::array({std::move(hips)});
  return root;
}

json weaponArmsTemplate() {
  // The same sleeve and skin colours as the Soldier's in lookOf, but written separately, so a
  // change there has to be repeated here.
  const V3 sleeve{0.42f, 0.47f, 0.28f}, skin{0.95f, 0.82f, 0.7f}, gun{1.0f, 1.0f, 1.0f};
  json root;
  root["name"] = "WeaponArms";
  root["components"] = json::array({animation("Anims/WeaponArms", "idle")});
  // The defaults of ArmsPose, which are also what a clip keys for any part its pose function
  // leaves alone, so template and clips share one rest pose.
  const ArmsPose rest;
  json armR = bone("RightUpperArm", rest.armRPos, "upper_arm", sleeve);
  armR["rotation"] = vec(rest.armR);
  json foreR = bone("RightLowerArm", {0.0f, -0.3f, 0.0f}, "lower_arm", sleeve);
  json handR = bone("RightHand", {0.0f, -0.27f, 0.0f}, "hand", skin);
  // The weapon points along +Z; the hand is pitched by the arm, so it pitches back.
  json weapon = bone("Weapon", {0.0f, -0.06f, 0.0f}, "rifle", gun);
  // The arm's -75 degrees about X and the weapon's 75 cancel to 0, as forearm and hand add no turn
  // at rest.
  weapon["rotation"] = vec(rest.weapon);
  handR["children"].push_back(std::move(weapon));
  foreR["children"].push_back(std::move(handR));
  armR["children"].push_back(std::move(foreR));

  json armL = bone("LeftUpperArm", rest.armLPos, "upper_arm", sleeve);
  armL["rotation"] = vec(rest.armL);
  json foreL = bone("LeftLowerArm", {0.0f, -0.3f, 0.0f}, "lower_arm", sleeve);
  foreL["children"].push_back(bone("LeftHand", {0.0f, -0.27f, 0.0f}, "hand", skin));
  armL["children"].push_back(std::move(foreL));
  root["children"] = json::array({std::move(armR), std::move(armL)});
  return root;
}

json weaponHolderTemplate() {
  json root;
  root["name"] = "WeaponAnim";
  // Automatic play is off, unlike on the other rigs, so "Walk_1" is named as the default without
  // being started by this flag.
  root["components"] = json::array({animation("Anims/WeaponHolder", "Walk_1", false)});
  json arms;
  // Refers to the arms template by path instead of copying its bones; the name must match the file
  // written as templates/Rigs/WeaponArms.json.
  arms["template"] = "Rigs/WeaponArms";
  root["children"] = json::array({std::move(arms)});
  return root;
}

}  // namespace riggen
