/*
 * Builds rotations, takes them apart and provides small scalar helpers. fromEulerDegrees and
 * toEulerDegrees depend on the same product order: the matrix entries read by the second follow
 * from the qy * qx * qz of the first, so they must change together.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace dl {

Quat angleAxisDegrees(float degrees, const Vec3& axis) {
  // The axis may have any length except zero, which cannot be normalised.
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat fromEulerDegrees(const Vec3& d) {
  const Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
  const Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
  const Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
  return qy * qx * qz;
}

float wrapDegrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0. An ordinary -90
  // gives 270.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vec3 toEulerDegrees(const Quat& q) {
  // Rotation matrix of qy*qx*qz: m[2][1] (row 1, col 2 in glm's column-major) = -sin(pitch).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinPitch = -m[2][1];
  float pitch, yaw, roll;
  if (std::abs(sinPitch) > 0.99999f) {
    // Gimbal lock: roll folds into yaw.
    pitch = std::copysign(glm::half_pi<float>(), sinPitch);
    // Near straight up or down only yaw and roll combined can be recovered: pitch 90, yaw 30, roll
    // 10 comes back as 90, 20, 0.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  }
  return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return kIdentityRotation;
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: any perpendicular right will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    // The second cross product leaves the part of the chosen axis perpendicular to f; the 0.9 test
    // avoids an axis parallel to f.
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float clampf(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}

float moveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot: 9 toward 10 by 3 gives 10, not 12.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

float lerpf(float a, float b, float t) {
  return a + (b - a) * clampf(t, 0.0f, 1.0f);
}

float distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}

}  // namespace dl
