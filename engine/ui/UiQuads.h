#pragma once
// What the UI draws in a frame: quads in screen pixels, in drawing order (later on top).
// A quad has four corners (bottom-left, bottom-right, top-right, top-left for a plain
// rectangle); radial fills use freer shapes, and a corner may repeat to make a triangle.
// Colours are straight (not premultiplied) alpha.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace dl {

// Texture ids: the white texture, the glyph atlas, then pictures as the picture cache numbers
// them.
inline constexpr int kUiWhiteTexture = 0;
inline constexpr int kUiGlyphTexture = 1;
inline constexpr int kUiFirstPictureTexture = 2;

struct UiVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};  // 0..1 across the texture; v = 0 is its first row in memory, the picture's top
};

struct UiQuad {
  std::array<UiVertex, 4> corners{};
  Color color{1.0f};
  int texture = kUiWhiteTexture;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
};

class UiQuadList {
 public:
  void clear() { quads_.clear(); }
  void add(const UiQuad& q) { quads_.push_back(q); }
  // A rectangle showing the texture region from uvTopLeft to uvBottomRight.
  void addRect(const Rect& r, Vec2 uvTopLeft, Vec2 uvBottomRight, const Color& color, int texture,
               const Rect* clip);
  const std::vector<UiQuad>& quads() const { return quads_; }
  std::size_t size() const { return quads_.size(); }

 private:
  std::vector<UiQuad> quads_;
};

}  // namespace dl
