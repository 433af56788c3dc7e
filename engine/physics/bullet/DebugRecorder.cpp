/*
 * Converts Bullet's debug drawing callbacks into stored coloured segments; a sphere becomes arcs,
 * whose pieces come back through drawLine.
 */
#include "engine/physics/bullet/DebugRecorder.h"

#include "engine/core/Log.h"
#include "engine/physics/bullet/BulletMath.h"

namespace dl::phys {

void DebugRecorder::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
  line(toVec3(from), toVec3(to), toColor(color));
}

void DebugRecorder::drawSphere(btScalar radius, const btTransform& transform, const btVector3& color) {
  const btVector3 c = transform.getOrigin();
  const btMatrix3x3& basis = transform.getBasis();
  // The next axis lies in the circle's plane and starts the arc; the modulo wraps axis 2 to axis
  // 0.
  for (int axis = 0; axis < 3; ++axis)
    drawArc(c, basis.getColumn(axis), basis.getColumn((axis + 1) % 3), radius, radius, 0, SIMD_2_PI, color,
            false, 30.0f);
}

void DebugRecorder::reportErrorWarning(const char* warningString) {
  log::warn("physics: {}", warningString);
}

}  // namespace dl::phys
