#pragma once
// Whole-body poses as functions of time. Every clip keys every bone, so a clip played after
// another (a pooled soldier going from dead back to idle) leaves nothing of the old pose behind.
#include <array>
#include <functional>
#include <string>

#include "ClipWriter.h"

namespace riggen {

enum Bone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LShoulder,
  LUpperArm,
  LLowerArm,
  LHand,
  RShoulder,
  RUpperArm,
  RLowerArm,
  RHand,
  LUpperLeg,
  LLowerLeg,
  LFoot,
  RUpperLeg,
  RLowerLeg,
  RFoot,
  kBoneCount
};

struct BodyPose {
  std::array<V3, kBoneCount> rot{};  // Euler degrees per bone
  V3 hips{0.0f, 0.93f, 0.0f};        // Hips local position
};

using BodyFn = std::function<BodyPose(float t)>;

ClipDef bodyClip(std::string name, float length, Wrap wrap, BodyFn fn, std::string summary);

// First-person arms: the upper arms' positions and every bone's rotation. The defaults are the
// rest pose (the template's): the hands meet low and right in the view, the weapon level.
struct ArmsPose {
  V3 armR{-75.0f, 0.0f, 0.0f}, foreR{}, handR{}, weapon{75.0f, 0.0f, 0.0f};
  V3 armL{-80.0f, 35.0f, 0.0f}, foreL{}, handL{};
  V3 armRPos{0.2f, -0.1f, -0.05f}, armLPos{-0.18f, -0.13f, 0.1f};
};

using ArmsFn = std::function<ArmsPose(float t)>;

ClipDef armsClip(std::string name, float length, Wrap wrap, ArmsFn fn, std::string summary);

}  // namespace riggen
