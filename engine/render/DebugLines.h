#pragma once
// Line segments any module may add for debugging (rays, paths, volumes); a world service that
// the renderer draws over the 3D scene. A segment lasts one drawn frame unless given seconds.
#include <vector>

#include "engine/core/Math.h"

namespace dl {

class DebugLines {
 public:
  struct Segment {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    Color color{1.0f};
    float secondsLeft = 0.0f;
  };

  void line(const Vec3& a, const Vec3& b, const Color& color = Color(1.0f), float seconds = 0.0f);
  void ray(const Vec3& origin, const Vec3& direction, const Color& color = Color(1.0f),
           float seconds = 0.0f) {
    line(origin, origin + direction, color, seconds);
  }
  // The twelve edges of an axis-aligned box.
  void box(const Vec3& center, const Vec3& size, const Color& color = Color(1.0f), float seconds = 0.0f);

  const std::vector<Segment>& segments() const { return segments_; }
  // After a drawn frame: drops the segments whose time is up (unscaled seconds).
  void age(float seconds);
  void clear() { segments_.clear(); }

 private:
  std::vector<Segment> segments_;
};

}  // namespace dl
