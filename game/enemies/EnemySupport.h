#pragma once
// Small pieces every rifle or melee enemy uses: distances and turns on the ground plane, the
// clip-name lookup, the upper-body aim, one enemy bullet and the HUD kill text.
#include <string>

#include "engine/core/Math.h"

namespace dl {
class Animation;
class SceneObject;
class Transform;
}  // namespace dl

namespace game::enemy {

// Sight lines start this far above an enemy's feet, so they pass over low walls; shots aim this
// far above the player's position. Soldiers and terrorists share both.
inline constexpr float kEyeHeight = 2.5f;
inline constexpr float kAimRaise = 0.3f;

inline dl::Vec3 flat(dl::Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Length of (a - b) with its height dropped.
inline float flatDistance(const dl::Vec3& a, const dl::Vec3& b) {
  return glm::length(flat(a - b));
}

inline float flatDistanceSquared(const dl::Vec3& a, const dl::Vec3& b) {
  const dl::Vec3 d = flat(a - b);
  return glm::dot(d, d);
}

// Degrees between two directions; 90 when either has no length.
float angleDegrees(const dl::Vec3& a, const dl::Vec3& b);

// Turns `t` about the vertical to face `p` (yaw only); nothing when `p` is straight above or
// below.
void faceFlat(dl::Transform& t, const dl::Vec3& p);

// The name of the last clip whose name contains `name` in any letter case, else `name`.
std::string animaStr(const dl::Animation* animation, const std::string& name);

// Path of `t` below `root`, by names ("Hips/Pelvis/UpperBody"); empty when `t` is not below it.
std::string pathBelow(const dl::Transform& root, const dl::Transform& t);

// The aiming rig's upper body turned at a point: the bone's local x takes the yaw and its local
// z the pitch of the look from the body towards the point lowered by 2 m, its local y stays.
class UpperBodyAim {
 public:
  // Remembers the bone's pose as the template left it.
  void reset(const dl::SceneObject* bone);
  void aim(const dl::Transform& body, const dl::Vec3& at, dl::SceneObject* bone);

 private:
  // The bone's local y angle and rotation as last written: the y is read back from them, since
  // Euler angles read from a turned rotation are ambiguous.
  float yaw_ = 0.0f;
  dl::Quat written_{1.0f, 0.0f, 0.0f, 0.0f};
};

// A free pooled enemy bullet at `muzzle`, at rest, pushed by `force` along `direction` (made
// unit length); the player's hurt feedback points back at the muzzle. Nothing without one.
void fireBullet(const dl::Vec3& muzzle, const dl::Vec3& direction, float force);

// The HUD kill text: the prefix of the language, the kill count, "/" and `total`.
void writeKillText(int total);

}  // namespace game::enemy
