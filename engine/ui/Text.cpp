#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace dl {

DL_REGISTER_COMPONENT(Text, Graphic) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("wrap", &Text::wrap);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("outlineColor", &Text::outlineColor);
  t.field("outlineWidth", &Text::outlineWidth);
  t.field("bestFit", &Text::bestFit);
  t.field("bestFitMinSize", &Text::bestFitMinSize);
  t.field("bestFitMaxSize", &Text::bestFitMaxSize);
}

// A binary search over whole sizes, which relies on a larger size not fitting where a smaller one
// fails. Each probe overwrites shown_, so place() has to measure again with the size finally
// chosen.
int Text::pickSize(Font& font, const Rect& r, float scale) {
  if (!bestFit) return fontSize;
  int lo = std::max(1, std::min(bestFitMinSize, bestFitMaxSize));
  int hi = std::max(lo, bestFitMaxSize);
  const auto fits = [&](int size) {
    font.measure(text, static_cast<float>(size) * scale, wrap ? r.width : 0.0f, lineSpacing, shown_);
    // Half a pixel of slack keeps rounding in the measured size from rejecting a text that just
    // fits.
    return shown_.size.x <= r.width + 0.5f && shown_.size.y <= r.height + 0.5f;
  };
  if (!fits(lo)) return lo;  // nothing fits: the smallest allowed
  while (lo < hi) {
    // Rounded up so that the search ends: with lo 10 and hi 11, rounding down would try 10 for
    // ever. From 10..40 the first try is 25, and if that fits, the next is 33.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

void Text::place(Font& font, const Rect& r, float scale) {
  shownFontSize_ = pickSize(font, r, scale);
  const int px = Font::pixelSizeOf(static_cast<float>(shownFontSize_) * scale);
  font.measure(text, static_cast<float>(px), wrap ? r.width : 0.0f, lineSpacing, shown_);
  placed_.clear();
  // placed_ is already empty here, so a text without lines or a font without a face draws nothing.
  if (!font.hasFace() || shown_.lines.empty()) return;

  const FontMetrics m = font.metrics(px);
  // Relies on the order of TextAnchor: MiddleRight is 5, so column 5 % 3 = 2 and row 5 / 3 = 1.
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  const float block = shown_.size.y;
  // Screen y grows upwards. For a rectangle from y 100 to 160 and a block 40 high, the top is 160
  // for upper, 150 for middle and 140 for lower rows.
  const float blockTop = row == 0 ? r.top() : row == 1 ? r.center().y + block * 0.5f : r.y + block;
  // Each line's glyph box (ascender to descender) sits in the middle of its line height.
  const float lead = (shown_.lineHeight - (m.ascender - m.descender)) * 0.5f;

  GlyphAtlas& atlas = font.atlas();
  for (std::size_t li = 0; li < shown_.lines.size(); ++li) {
    const TextLine& line = shown_.lines[li];
    const float baseline =
        std::round(blockTop - static_cast<float>(li) * shown_.lineHeight - lead - m.ascender);
    float pen = column == 0 ? r.x : column == 1 ? r.center().x - line.width * 0.5f : r.right() - line.width;
    pen = std::round(pen);
    std::size_t i = line.begin;
    while (i < line.end) {
      // Moves i past the bytes it decoded, which is what advances this loop.
      const char32_t cp = decodeUtf8(text, i);
      const Glyph& g = font.glyph(cp, px);
      // A glyph without a bitmap adds no quad but still advances the pen.
      if (g.width > 0 && g.height > 0) {
        const float x = std::round(pen + g.bearingX);
        const float top = baseline + g.bearingY;
        // Read after font.glyph(), which may have grown the atlas; the texture coordinates must be
        // fractions of the current size.
        const float w = static_cast<float>(atlas.width());
        const float h = static_cast<float>(atlas.height());
        placed_.push_back(
            {{x, top - static_cast<float>(g.height), static_cast<float>(g.width),
              static_cast<float>(g.height)},
             {static_cast<float>(g.slot.x) / w, static_cast<float>(g.slot.y) / h},
             {static_cast<float>(g.slot.x + g.width) / w, static_cast<float>(g.slot.y + g.height) / h}});
      }
      pen += g.advance;
    }
  }
}

void Text::buildQuads(const UiElement& e, UiBuildContext& context, UiQuadList& out) {
  Font& font = context.ui.font();
  const unsigned shape = font.atlas().shapeVersion();
  // Steady labels skip measuring and placing: only a change of what they are made from counts.
  const bool same = made_.font == &font && made_.atlasShape == shape && made_.rect == e.rect &&
                    made_.scale == e.scale && made_.fontSize == fontSize && made_.alignment == alignment &&
                    made_.wrap == wrap && made_.lineSpacing == lineSpacing && made_.bestFit == bestFit &&
                    made_.bestFitMinSize == bestFitMinSize && made_.bestFitMaxSize == bestFitMaxSize &&
                    made_.text == text;
  if (!same) {
    place(font, e.rect, e.scale);
    // The atlas shape from before placing: if placing grew the atlas, the glyphs placed before
    // the growth are stale, and the next build (the system rebuilds at once) places again.
    // Member by member: the text is copied into the storage it already has, so a label whose
    // text changes every few frames (a frame-rate read-out) does not allocate once it has grown.
    made_.text.assign(text);
    made_.font = &font;
    made_.atlasShape = shape;
    made_.rect = e.rect;
    made_.scale = e.scale;
    made_.fontSize = fontSize;
    made_.alignment = alignment;
    made_.wrap = wrap;
    made_.lineSpacing = lineSpacing;
    made_.bestFit = bestFit;
    made_.bestFitMinSize = bestFitMinSize;
    made_.bestFitMaxSize = bestFitMaxSize;
  }
  const Color c = drawColor(e.alpha);
  if (placed_.empty() || c.a <= 0.0f) return;

  const Rect* clip = e.clipped ? &e.clip : nullptr;
  const float ow = outlineWidth * e.scale;
  if (ow > 0.0f) {
    const Color oc = outlineColor * tint() * Color(1.0f, 1.0f, 1.0f, e.alpha);
    if (oc.a > 0.0f) {
      const Vec2 offsets[4] = {{ow, ow}, {-ow, ow}, {ow, -ow}, {-ow, -ow}};
      for (const Vec2& o : offsets)
        for (const PlacedGlyph& p : placed_)
          out.addRect({p.rect.x + o.x, p.rect.y + o.y, p.rect.width, p.rect.height}, p.uvTopLeft,
                      p.uvBottomRight, oc, kUiGlyphTexture, clip);
    }
  }
  for (const PlacedGlyph& p : placed_)
    out.addRect(p.rect, p.uvTopLeft, p.uvBottomRight, c, kUiGlyphTexture, clip);
}

}  // namespace dl
