#pragma once
// Maths types and the engine's conventions.
// Axes: +X right, +Y up, +Z forward. Rotations are unit quaternions; Euler angles are degrees
// (x pitch, y yaw, z roll) applied roll first, then pitch, then yaw, so a positive yaw turns
// forward toward +X (right) and a positive pitch turns forward toward -Y (down).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

Quat fromEulerDegrees(const Vec3& degrees);
// Inverse of fromEulerDegrees; each angle in [0, 360).
Vec3 toEulerDegrees(const Quat& q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat angleAxisDegrees(float degrees, const Vec3& axis);

float clampf(float v, float lo, float hi);
// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
float lerpf(float a, float b, float t);
// 0..360 wrap for an angle in degrees.
float wrapDegrees(float degrees);
float distance(const Vec3& a, const Vec3& b);

}  // namespace dl
