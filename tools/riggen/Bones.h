#pragma once
// Bone paths of the humanoid and first-person arm rigs, shared by templates and clips.
#include <string>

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
