/*
 * Collects coloured segments in one list; a box becomes a series of line() calls, and age() thins
 * the list by elapsed time.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>

namespace dl {

void DebugLines::line(const Vec3& a, const Vec3& b, const Color& color, float seconds) {
  segments_.push_back(Segment{a, b, color, seconds});
}

void DebugLines::box(const Vec3& c, const Vec3& size, const Color& color, float seconds) {
  const Vec3 h = size * 0.5f;
  // Bits 1, 2 and 4 of i pick the +x, +y and +z side, so corner 5 is (+x, -y, +z).
  auto at = [&](int i) { return c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z); };
  // Corners differ in one bit along each edge.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) line(at(i), at(i | bit), color, seconds);
}

void DebugLines::age(float seconds) {
  // A segment added with the default 0 seconds goes at the first age() call.
  for (Segment& s : segments_) s.secondsLeft -= seconds;
  segments_.erase(std::remove_if(segments_.begin(), segments_.end(),
                                 [](const Segment& s) { return s.secondsLeft <= 0.0f; }),
                  segments_.end());
}

}  // namespace dl
