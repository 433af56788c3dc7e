/*
 * Copies vectors and rotations component by component. A Bullet transform built here holds no
 * scale, so scale has to go into the shape.
 */
#pragma once
// Conversions between our maths types and Bullet's (both single precision, same axes).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace dl::phys {

inline btVector3 toBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const Vec3& position, const Quat& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}
inline Vec3 toVec3(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Our constructor takes w first, Bullet's takes it last; mixing them up compiles but gives another
// rotation.
inline Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline Color toColor(const btVector3& c) {
  return {c.x(), c.y(), c.z(), 1.0f};
}

}  // namespace dl::phys
