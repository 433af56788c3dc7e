#pragma once
// The clip sets, keyframed in code from sine swings and eased poses.
#include <vector>

#include "ClipWriter.h"

namespace riggen {

// Soldier and terrorist share one set; `loose` widens the terrorist's swings.
std::vector<ClipDef> infantryClips(bool loose);
// The same clips keyed for the aiming rig's paths (bones::aimingPath).
std::vector<ClipDef> onAimingRig(std::vector<ClipDef> clips);
std::vector<ClipDef> zombieClips();
std::vector<ClipDef> bossClips();
std::vector<ClipDef> weaponArmsClips();
std::vector<ClipDef> weaponHolderClips();

namespace curve {
inline constexpr float kPi = 3.14159265358979f;
float smooth(float x);                               // 0..1 smoothstep, clamped
float window(float t, float a, float b);             // smooth 0 -> 1 over [a, b]
float pulse(float t, float a, float peak, float b);  // 0 -> 1 at peak -> 0, smooth
}  // namespace curve

}  // namespace riggen
