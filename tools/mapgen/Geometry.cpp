/*
 * Does the plane and segment maths for upright boxes. Working along the yaw-turned local axes, it
 * tests two boxes for a separating axis and projects a footprint to get its bounds. Distance and
 * segment tests turn the points by the opposite yaw instead, so the box becomes axis-aligned.
 */
#include "Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mapgen {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

std::array<V2, 2> axes(const Box& b) {
  return {rotateYaw(V2{1.0, 0.0}, b.yaw), rotateYaw(V2{0.0, 1.0}, b.yaw)};
}

// Half of the footprint's extent along the unit direction `d`.
double radiusAlong(const Box& b, const V2& d) {
  const auto ax = axes(b);
  return b.half.x * std::abs(ax[0].x * d.x + ax[0].z * d.z) +
         b.half.z * std::abs(ax[1].x * d.x + ax[1].z * d.z);
}

}  // namespace

V2 rotateYaw(const V2& v, double yawDegrees) {
  const double a = yawDegrees * kDegToRad;
  const double c = std::cos(a), s = std::sin(a);
  return V2{v.x * c + v.z * s, -v.x * s + v.z * c};
}

// Upright boxes need the height check and these four ground axes. Half extents 0.5 with centres
// 1.0 apart give a gap of 0 and no overlap; at 0.98 the gap is -0.02, past the default slack.
bool overlaps(const Box& a, const Box& b, double slack) {
  if (std::min(a.top(), b.top()) - std::max(a.bottom(), b.bottom()) <= slack) return false;
  const V2 d{b.center.x - a.center.x, b.center.z - a.center.z};
  const auto aa = axes(a), ba = axes(b);
  for (const V2& axis : {aa[0], aa[1], ba[0], ba[1]}) {
    const double gap = std::abs(d.x * axis.x + d.z * axis.z) - radiusAlong(a, axis) - radiusAlong(b, axis);
    if (gap >= -slack) return false;
  }
  return true;
}

double footprintDistance(const Box& box, const V2& p) {
  const V2 local = rotateYaw(V2{p.x - box.center.x, p.z - box.center.z}, -box.yaw);
  const double dx = std::max(0.0, std::abs(local.x) - box.half.x);
  const double dz = std::max(0.0, std::abs(local.z) - box.half.z);
  return std::hypot(dx, dz);
}

void footprintBounds(const Box& box, V2& min, V2& max) {
  const double rx = radiusAlong(box, V2{1.0, 0.0});
  const double rz = radiusAlong(box, V2{0.0, 1.0});
  min = V2{box.center.x - rx, box.center.z - rz};
  max = V2{box.center.x + rx, box.center.z + rz};
}

bool segmentHitsBox(const Box& box, const V3& a, const V3& b, double slack) {
  // Into the box's frame, then clip the segment against each pair of faces.
  const V2 la = rotateYaw(V2{a.x - box.center.x, a.z - box.center.z}, -box.yaw);
  const V2 lb = rotateYaw(V2{b.x - box.center.x, b.z - box.center.z}, -box.yaw);
  const double from[3] = {la.x, a.y - box.center.y, la.z};
  const double to[3] = {lb.x, b.y - box.center.y, lb.z};
  // Shrinking the box by slack lets a grazing segment miss; an extent no larger than slack cannot
  // be hit.
  const double half[3] = {box.half.x - slack, box.half.y - slack, box.half.z - slack};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 3; ++i) {
    if (half[i] <= 0.0) return false;
    const double d = to[i] - from[i];
    // A segment parallel to these faces cannot be clipped by division, so it must already lie
    // between them.
    if (std::abs(d) < 1e-12) {
      if (std::abs(from[i]) >= half[i]) return false;
      continue;
    }
    double lo = (-half[i] - from[i]) / d, hi = (half[i] - from[i]) / d;
    if (lo > hi) std::swap(lo, hi);
    // The segment is inside the box where all three face intervals intersect; once that range is
    // empty it misses.
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    if (t0 >= t1) return false;
  }
  return true;
}

}  // namespace mapgen
