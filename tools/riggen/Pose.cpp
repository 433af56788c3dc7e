/*
 * Turns a function that gives a whole pose at a time into a clip with a separate curve for each
 * bone channel. Each curve calls the one shared pose function and picks its own part of the
 * result. The function therefore runs many times for the same t and must give the same pose each
 * time, or the bones drift apart. Body clips are built on the plain rig's paths and can be moved
 * to the aiming rig's afterwards.
 */
#include "Pose.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Bones.h"
#include "Clips.h"

namespace riggen {

namespace {

// Indexed by Bone, so the order must match the enum; a swapped pair would key one bone with
// another's angles.
const std::array<const std::string*, kBoneCount> kPaths = {
    &bones::kHips,      &bones::kSpine,     &bones::kChest,     &bones::kNeck,      &bones::kHead,
    &bones::kLShoulder, &bones::kLUpperArm, &bones::kLLowerArm, &bones::kLHand,     &bones::kRShoulder,
    &bones::kRUpperArm, &bones::kRLowerArm, &bones::kRHand,     &bones::kLUpperLeg, &bones::kLLowerLeg,
    &bones::kLFoot,     &bones::kRUpperLeg, &bones::kRLowerLeg, &bones::kRFoot};

// About 15 keys a second keeps a sine swing smooth under linear interpolation.
int keysFor(float length) {
  // A 1 s clip gets 15 segments; 0.1 s would get 2 and is raised to 4.
  return std::max(4, static_cast<int>(std::ceil(length * 15.0f)));
}

}  // namespace

ClipDef bodyClip(std::string name, float length, Wrap wrap, BodyFn fn, std::string summary) {
  ClipDef c;
  c.name = std::move(name);
  c.length = length;
  c.wrap = wrap;
  c.keys = keysFor(length);
  c.summary = std::move(summary);
  auto shared = std::make_shared<BodyFn>(std::move(fn));
  c.pos(bones::kHips, [shared](float t) { return (*shared)(t).hips; });
  for (int b = 0; b < kBoneCount; ++b)
    c.rot(*kPaths[b], [shared, b](float t) { return (*shared)(t).rot[b]; });
  return c;
}

std::vector<ClipDef> onAimingRig(std::vector<ClipDef> clips) {
  for (ClipDef& c : clips) {
    // "Hips/Spine/Chest" becomes "Hips/Pelvis/UpperBody/Torso/Spine/Chest"; "Hips" itself stays as
    // it is.
    for (auto& track : c.rotations) track.first = bones::aimingPath(track.first);
    for (auto& track : c.positions) track.first = bones::aimingPath(track.first);
  }
  return clips;
}

ClipDef armsClip(std::string name, float length, Wrap wrap, ArmsFn fn, std::string summary) {
  ClipDef c;
  c.name = std::move(name);
  c.length = length;
  c.wrap = wrap;
  // Denser than a body clip: 0.5 s gives 10 segments here against 8 there.
  c.keys = std::max(6, static_cast<int>(std::ceil(length * 20.0f)));
  c.summary = std::move(summary);
  auto f = std::make_shared<ArmsFn>(std::move(fn));
  c.pos(bones::kArmR, [f](float t) { return (*f)(t).armRPos; });
  c.pos(bones::kArmL, [f](float t) { return (*f)(t).armLPos; });
  c.rot(bones::kArmR, [f](float t) { return (*f)(t).armR; });
  c.rot(bones::kForeR, [f](float t) { return (*f)(t).foreR; });
  c.rot(bones::kHandR, [f](float t) { return (*f)(t).handR; });
  c.rot(bones::kWeapon, [f](float t) { return (*f)(t).weapon; });
  c.rot(bones::kArmL, [f](float t) { return (*f)(t).armL; });
  c.rot(bones::kForeL, [f](float t) { return (*f)(t).foreL; });
  c.rot(bones::kHandL, [f](float t) { return (*f)(t).handL; });
  return c;
}

}  // namespace riggen
