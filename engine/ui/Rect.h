#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, +y up).
#include <algorithm>

#include "engine/core/Math.h"

namespace dl {

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;

  static Rect fromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float right() const { return x + width; }
  float top() const { return y + height; }
  // The point at normalised coordinates (0,0 bottom-left, 1,1 top-right).
  Vec2 pointAt(Vec2 normalized) const { return {x + width * normalized.x, y + height * normalized.y}; }

  // Edges count as inside on the left and bottom only, so neighbours never both claim a point.
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }

  Rect intersect(const Rect& o) const {
    const Vec2 lo = glm::max(min(), o.min());
    const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return fromMinMax(lo, hi);
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace dl
