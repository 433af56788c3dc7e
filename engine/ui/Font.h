#pragma once
// A font on FreeType: glyph metrics and glyph pictures at any pixel size, rasterised on first
// use into a glyph atlas, and text measuring. A font without a face (no font file on the
// machine) still measures, with fixed metrics (wide characters one em, others half an em),
// and draws nothing; layout and tests keep working.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/LineBreaker.h"

namespace dl {

struct FontMetrics {
  float ascender = 0.0f;   // pixels above the baseline
  float descender = 0.0f;  // below it (negative)
  float lineHeight = 0.0f;
};

struct Glyph {
  float advance = 0.0f;
  float bearingX = 0.0f;  // from the pen to the bitmap's left edge
  float bearingY = 0.0f;  // from the baseline up to the bitmap's top
  int width = 0;
  int height = 0;
  GlyphAtlas::Slot slot;  // where the bitmap is, when width and height are non-zero
};

struct TextMeasure {
  Vec2 size{0.0f};
  float lineHeight = 0.0f;  // baseline to baseline, line spacing applied
  std::vector<TextLine> lines;
};

class Font {
 public:
  // Opens a font file. In a collection (.ttc) the face for Simplified Chinese is chosen, else
  // the first. Null, with the reason logged, when the file cannot be read as a font.
  static std::unique_ptr<Font> open(const std::string& path);
  static std::unique_ptr<Font> metricsOnly();
  // `overridePath` if it opens, else the first known system font, else metrics only (logged).
  static std::unique_ptr<Font> openDefault(const std::string& overridePath = "");

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A real face: glyphs have pictures.
  bool hasFace() const;
  const std::string& path() const;
  const std::string& familyName() const;
  bool hasGlyph(char32_t cp) const;

  FontMetrics metrics(int pixelSize);
  float advance(char32_t cp, int pixelSize);
  // The glyph with its picture in the atlas (rasterised now if needed). The atlas may grow or
  // reset inside this call; read its size and generation after building a frame's glyphs.
  const Glyph& glyph(char32_t cp, int pixelSize);

  // Lines and size of a text at `size` pixels, wrapped at wrapWidth (<= 0: no wrapping).
  TextMeasure measure(std::string_view text, float size, float wrapWidth = 0.0f, float lineSpacing = 1.0f);
  void measure(std::string_view text, float size, float wrapWidth, float lineSpacing, TextMeasure& out);

  GlyphAtlas& atlas();
  static int pixelSizeOf(float size);

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
