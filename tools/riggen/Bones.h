#pragma once
// Bone paths of the humanoid and first-person arm rigs, shared by templates and clips.
#include <array>
#include <string>
#include <utility>

namespace riggen::bones {

inline const std::string kHips = "Hips";
inline const std::string kSpine = "Hips/Spine";
inline const std::string kChest = "Hips/Spine/Chest";
inline const std::string kNeck = kChest + "/Neck";
inline const std::string kHead = kNeck + "/Head";
inline const std::string kLShoulder = kChest + "/LeftShoulder";
inline const std::string kLUpperArm = kLShoulder + "/LeftUpperArm";
inline const std::string kLLowerArm = kLUpperArm + "/LeftLowerArm";
inline const std::string kLHand = kLLowerArm + "/LeftHand";
inline const std::string kRShoulder = kChest + "/RightShoulder";
inline const std::string kRUpperArm = kRShoulder + "/RightUpperArm";
inline const std::string kRLowerArm = kRUpperArm + "/RightLowerArm";
inline const std::string kRHand = kRLowerArm + "/RightHand";
inline const std::string kLUpperLeg = "Hips/LeftUpperLeg";
inline const std::string kLLowerLeg = kLUpperLeg + "/LeftLowerLeg";
inline const std::string kLFoot = kLLowerLeg + "/LeftFoot";
inline const std::string kRUpperLeg = "Hips/RightUpperLeg";
inline const std::string kRLowerLeg = kRUpperLeg + "/RightLowerLeg";
inline const std::string kRFoot = kRLowerLeg + "/RightFoot";

// The aiming rig (the soldier's) hangs the upper body and the legs from a turned Pelvis below
// the hips, so that one bone, UpperBody, can be aimed by its local angles: its local X points
// down (a turn about it is a yaw), its local Y forward (the aim) and its local Z to the left (a
// turn about it is a pitch). Pelvis's children are UpperBody, Belt, LeftLeg, RightLeg; each but
// UpperBody turns back to the hips' frame, and so does Torso below UpperBody, so the clips key the
// same bones with the same values as on the plain rig, only under longer paths.
inline const std::string kPelvis = "Hips/Pelvis";
inline const std::string kUpperBody = kPelvis + "/UpperBody";
inline const std::string kTorso = kUpperBody + "/Torso";
inline const std::string kLeftLeg = kPelvis + "/LeftLeg";
inline const std::string kRightLeg = kPelvis + "/RightLeg";
// Pelvis's turn and the turn back (Euler degrees, the engine's order).
inline constexpr std::array<float, 3> kPelvisEuler{0.0f, -90.0f, -90.0f};
inline constexpr std::array<float, 3> kUnturnEuler{-90.0f, 90.0f, 0.0f};

// A bone path of the plain rig as the aiming rig spells it.
inline std::string aimingPath(const std::string& plain) {
  auto under = [&](const std::string& root, const std::string& parent) {
    return plain.compare(0, root.size(), root) == 0 &&
                   (plain.size() == root.size() || plain[root.size()] == '/')
               ? parent + "/" + plain.substr(std::string("Hips/").size())
               : std::string();
  };
  for (const auto& [root, parent] :
       {std::pair{kSpine, kTorso}, std::pair{kLUpperLeg, kLeftLeg}, std::pair{kRUpperLeg, kRightLeg}})
    if (std::string p = under(root, parent); !p.empty()) return p;
  return plain;
}

// Hips height above the root (the feet) for the 1.8 m figure, in the rig's own units.
inline constexpr float kHipsHeight = 0.93f;

// First-person arms, relative to the arms' root (the camera's weapon holder).
inline const std::string kArmR = "RightUpperArm";
inline const std::string kForeR = kArmR + "/RightLowerArm";
inline const std::string kHandR = kForeR + "/RightHand";
inline const std::string kWeapon = kHandR + "/Weapon";
inline const std::string kArmL = "LeftUpperArm";
inline const std::string kForeL = kArmL + "/LeftLowerArm";
inline const std::string kHandL = kForeL + "/LeftHand";

}  // namespace riggen::bones
