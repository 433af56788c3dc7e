#include "engine/physics/bullet/ShapeRay.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace dl::phys {

namespace {

// Slab test of the segment o + t d, t in [0, 1], against the box [lo, hi]. Sets the entry and
// the axis (and side) it enters through; the entry is negative when o is inside.
bool segmentBox(const btVector3& o, const btVector3& d, const btVector3& lo, const btVector3& hi,
                btScalar& enter, int& axis, btScalar& side) {
  enter = -BT_LARGE_FLOAT;
  btScalar leave = BT_LARGE_FLOAT;
  axis = -1;
  side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar t0 = (lo[i] - o[i]) * inv;
    btScalar t1 = (hi[i] - o[i]) * inv;
    btScalar s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return leave >= 0 && enter <= 1;
}

// The smallest t in [0, 1] where |o + t d - c| = r, the ray coming from outside.
bool segmentSphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 m = o - c;
  const btScalar cc = m.length2() - r * r;
  if (cc <= 0) return false;  // inside
  const btScalar a = d.length2();
  const btScalar b = m.dot(d);
  if (b >= 0 || a <= 0) return false;
  const btScalar disc = b * b - a * cc;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

ShapeRayResult rayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
                      const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * (to - from);
  btScalar enter, side;
  int axis;
  if (!segmentBox(o, d, -half, half, enter, axis, side) || enter <= 0 || axis < 0)
    return ShapeRayResult::Miss;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  fraction = enter;
  normal = pose.getBasis() * n;
  return ShapeRayResult::Hit;
}

ShapeRayResult raySphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from,
                         const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  btScalar t;
  if (!segmentSphere(from, d, pose.getOrigin(), sphere.getRadius(), t)) return ShapeRayResult::Miss;
  fraction = t;
  normal = (from + d * t - pose.getOrigin()).normalized();
  return ShapeRayResult::Hit;
}

enum class Entry { Hit, Miss, Inside };

// The segment o + t d against the capsule of radius r around the core [a, b]: the first t in
// [0, 1] where it enters, and the outward direction there (not unit length).
Entry segmentCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                     btScalar r, btScalar& t, btVector3& outward) {
  const btVector3 axis = b - a;
  const btScalar length2 = axis.length2();
  const btVector3 u = length2 > 0 ? axis / std::sqrt(length2) : btVector3(0, 0, 0);
  const btScalar length = length2 > 0 ? std::sqrt(length2) : btScalar(0);
  const btVector3 m = o - a;
  {
    const btScalar s = std::clamp(m.dot(u), btScalar(0), length);
    if ((m - u * s).length2() <= r * r) return Entry::Inside;
  }
  btScalar best = 2;
  // The side: the infinite cylinder around the core, kept between its ends.
  const btVector3 mp = m - u * m.dot(u);
  const btVector3 dp = d - u * d.dot(u);
  const btScalar qa = dp.length2();
  if (qa > btScalar(1e-12)) {
    const btScalar qb = mp.dot(dp);
    const btScalar disc = qb * qb - qa * (mp.length2() - r * r);
    if (disc >= 0) {
      const btScalar tc = (-qb - std::sqrt(disc)) / qa;
      const btScalar s = (m + d * tc).dot(u);
      if (tc >= 0 && tc <= 1 && s >= 0 && s <= length) {
        best = tc;
        outward = mp + dp * tc;
      }
    }
  }
  for (const btVector3& c : {a, b}) {
    btScalar ts;
    if (segmentSphere(o, d, c, r, ts) && ts < best) {
      best = ts;
      outward = o + d * ts - c;
    }
  }
  if (best > 1) return Entry::Miss;
  t = best;
  return Entry::Hit;
}

// The core segment of a capsule in its own frame.
void capsuleCore(const btCapsuleShape& capsule, btVector3& a, btVector3& b) {
  a = b = btVector3(0, 0, 0);
  a[capsule.getUpAxis()] = -capsule.getHalfHeight();
  b[capsule.getUpAxis()] = capsule.getHalfHeight();
}

ShapeRayResult rayCapsule(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& from,
                          const btVector3& to, btScalar& fraction, btVector3& normal) {
  btVector3 a, b, outward;
  capsuleCore(capsule, a, b);
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * (to - from);
  btScalar t;
  if (segmentCapsule(o, d, a, b, capsule.getRadius(), t, outward) != Entry::Hit) return ShapeRayResult::Miss;
  fraction = t;
  normal = pose.getBasis() * outward.normalized();
  return ShapeRayResult::Hit;
}

// A moving sphere against a box: the segment against the box grown by the radius with rounded
// edges. Entering the grown box through a face is the answer; through an edge or corner region,
// the capsules along the box edges that meet there decide.
ShapeRayResult sweepBox(btScalar radius, const btVector3& o, const btVector3& d, const btVector3& half,
                        btScalar& fraction, btVector3& outward) {
  const btVector3 grow(radius, radius, radius);
  btScalar enter, side;
  int axis;
  if (!segmentBox(o, d, -half - grow, half + grow, enter, axis, side)) return ShapeRayResult::Miss;
  if (enter <= 0 || axis < 0) return ShapeRayResult::Other;  // starts touching
  const btVector3 q = o + d * enter;
  int outside[3];
  int count = 0;
  for (int i = 0; i < 3; ++i)
    if (q[i] < -half[i] || q[i] > half[i]) outside[count++] = i;
  if (count <= 1) {
    outward = btVector3(0, 0, 0);
    outward[axis] = side;
    fraction = enter;
    return ShapeRayResult::Hit;
  }
  btScalar best = 2;
  for (int x = 0; x < count; ++x) {
    for (int y = x + 1; y < count; ++y) {
      const int i = outside[x], j = outside[y], k = 3 - i - j;
      btVector3 a, b;
      a[i] = b[i] = q[i] < 0 ? -half[i] : half[i];
      a[j] = b[j] = q[j] < 0 ? -half[j] : half[j];
      a[k] = -half[k];
      b[k] = half[k];
      btScalar t;
      btVector3 n;
      const Entry e = segmentCapsule(o, d, a, b, radius, t, n);
      if (e == Entry::Inside) return ShapeRayResult::Other;
      if (e == Entry::Hit && t < best) {
        best = t;
        outward = n;
      }
    }
  }
  if (best > 1) return ShapeRayResult::Miss;
  fraction = best;
  return ShapeRayResult::Hit;
}

}  // namespace

ShapeRayResult rayAgainstShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                               const btVector3& to, btScalar& fraction, btVector3& normal) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return rayBox(static_cast<const btBoxShape&>(shape), pose, from, to, fraction, normal);
    case SPHERE_SHAPE_PROXYTYPE:
      return raySphere(static_cast<const btSphereShape&>(shape), pose, from, to, fraction, normal);
    case CAPSULE_SHAPE_PROXYTYPE:
      return rayCapsule(static_cast<const btCapsuleShape&>(shape), pose, from, to, fraction, normal);
    default:
      return ShapeRayResult::Other;
  }
}

ShapeRayResult sphereSweepAgainstShape(btScalar radius, const btVector3& from, const btVector3& to,
                                       const btCollisionShape& shape, const btTransform& pose,
                                       btScalar& fraction, btVector3& normal, btVector3& point) {
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * (to - from);
  btVector3 outward(0, 0, 0);
  ShapeRayResult result = ShapeRayResult::Other;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      result = sweepBox(radius, o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                        fraction, outward);
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      const btVector3 centre(0, 0, 0);
      btScalar t;
      if (o.length2() <= reach * reach) return ShapeRayResult::Other;
      if (!segmentSphere(o, d, centre, reach, t)) return ShapeRayResult::Miss;
      fraction = t;
      outward = o + d * t;
      result = ShapeRayResult::Hit;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 a, b;
      capsuleCore(capsule, a, b);
      btScalar t;
      switch (segmentCapsule(o, d, a, b, radius + capsule.getRadius(), t, outward)) {
        case Entry::Inside:
          return ShapeRayResult::Other;
        case Entry::Miss:
          return ShapeRayResult::Miss;
        case Entry::Hit:
          fraction = t;
          result = ShapeRayResult::Hit;
          break;
      }
      break;
    }
    default:
      return ShapeRayResult::Other;
  }
  if (result != ShapeRayResult::Hit) return result;
  const btVector3 n = outward.normalized();
  normal = pose.getBasis() * n;
  // The sphere's centre at the touch, back along the normal by its radius: on the shape.
  point = pose(o + d * fraction - n * radius);
  return ShapeRayResult::Hit;
}

bool sweepMayTouch(const btConvexShape& cast, const btTransform& from, const btVector3& to,
                   const btCollisionShape& shape, const btTransform& pose, btScalar slack) {
  const int type = shape.getShapeType();
  if (type == SPHERE_SHAPE_PROXYTYPE) {
    // The cast shape lies within its bounding sphere; the path within a capsule around it.
    btVector3 lo, hi;
    cast.getAabb(btTransform(from.getBasis(), btVector3(0, 0, 0)), lo, hi);
    const btVector3 centre = (lo + hi) * btScalar(0.5);
    const btScalar reach =
        (hi - lo).length() * btScalar(0.5) + static_cast<const btSphereShape&>(shape).getRadius() + slack;
    const btVector3 a = from.getOrigin() + centre;
    const btVector3 d = to - from.getOrigin();
    const btVector3 m = pose.getOrigin() - a;
    const btScalar len2 = d.length2();
    const btScalar t = len2 > 0 ? std::clamp(m.dot(d) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return (m - d * t).length2() <= reach * reach;
  }
  // A box, or the box around a capsule: in the box's frame, the cast shape's bounds there, and
  // the centres for which those bounds reach the box (the box grown by them) against the path.
  btVector3 half;
  if (type == BOX_SHAPE_PROXYTYPE) {
    half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
  } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btScalar r = capsule.getRadius();
    half = btVector3(r, r, r);
    half[capsule.getUpAxis()] += capsule.getHalfHeight();
  } else {
    return true;
  }
  const btMatrix3x3 toLocal = pose.getBasis().transpose();
  btVector3 lo, hi;
  cast.getAabb(btTransform(toLocal * from.getBasis(), btVector3(0, 0, 0)), lo, hi);
  const btVector3 grow(slack, slack, slack);
  const btVector3 o = pose.invXform(from.getOrigin());
  const btVector3 d = toLocal * (to - from.getOrigin());
  btScalar enter, side;
  int axis;
  return segmentBox(o, d, -half - hi - grow, half - lo + grow, enter, axis, side);
}

}  // namespace dl::phys
