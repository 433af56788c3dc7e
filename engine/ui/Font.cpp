/*
 * Loads a font face through FreeType and supplies glyph widths, line metrics, glyph pictures and
 * text measurements. Results are cached per character and pixel size in one map: advance() fills
 * in only the width, while glyph() also draws the picture into the shared atlas. Pictures are tied
 * to the atlas generation and drawn again after a reset, while widths stay. Without a face the
 * same calls use fixed proportions and draw nothing, so text can still be laid out.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/ui/FontFiles.h"

namespace dl {

namespace {

// The pixel size fills the upper 32 bits and the code point the lower, so 'A' (0x41) at 16 px is
// 0x0000001000000041.
std::uint64_t glyphKey(char32_t cp, int px) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(px)) << 32) | static_cast<std::uint32_t>(cp);
}

// 26.6 fixed point counts 64ths of a pixel: 832 is 13.0.
float from26_6(FT_Pos v) {
  return static_cast<float>(v) / 64.0f;
}

bool isControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F;
}

}  // namespace

struct Font::Impl {
  struct Entry {
    Glyph glyph;
    bool measured = false;
    unsigned generation = 0;  // atlas generation of the picture; 0 = none yet
  };

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int facePx = 0;
  std::string path;
  std::string family;
  GlyphAtlas atlas;
  std::unordered_map<std::uint64_t, Entry> glyphs;

  ~Impl() {
    // The face goes first, because closing the library also destroys its faces and would leave
    // this pointer dangling.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // The face holds one size at a time, shared by all cached sizes, so this has to precede each
  // load. facePx changes only on success.
  bool setSize(int px) {
    if (px == facePx) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    facePx = px;
    return true;
  }

  Entry& entry(char32_t cp, int px) { return glyphs[glyphKey(cp, px)]; }

  void measureInto(Entry& e, char32_t cp, int px) {
    // Set before any early return, so a character that fails to load is not tried again on each
    // call.
    e.measured = true;
    if (isControl(cp)) return;
    if (cp == U'\t') {
      e.glyph.advance = 4.0f * advance(U' ', px);
      return;
    }
    if (!face) {
      // At 16 px a wide character takes 16 and any other 8.
      e.glyph.advance = isWideChar(cp) ? static_cast<float>(px) : 0.5f * static_cast<float>(px);
      return;
    }
    if (!setSize(px) || FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return;
    e.glyph.advance = from26_6(face->glyph->advance.x);
  }

  float advance(char32_t cp, int px) {
    Entry& e = entry(cp, px);
    if (!e.measured) measureInto(e, cp, px);
    return e.glyph.advance;
  }

  void rasterise(Entry& e, char32_t cp, int px) {
    // Stamped up front so characters without a picture also count as handled until the next reset;
    // zero width and height mean nothing to draw.
    e.generation = atlas.generation();
    e.glyph.width = e.glyph.height = 0;
    if (!face || isControl(cp) || isSpaceChar(cp)) return;
    if (!setSize(px) || FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlotRec* g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // Only 8-bit grey coverage is copied; glyphs in other pixel modes keep their advance but no
    // picture.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    std::optional<GlyphAtlas::Slot> slot = atlas.allocate(w, h);
    if (!slot) {
      log::warn("ui: glyph atlas full at {}x{}; starting it afresh", atlas.width(), atlas.height());
      // The reset loses the other pictures too; glyph() sees their old stamps and redraws each on
      // its next use. The generation is read again so this entry matches the atlas it is drawn
      // into.
      atlas.reset();
      e.generation = atlas.generation();
      slot = atlas.allocate(w, h);
      if (!slot) return;
    }
    // The bitmap belongs to the face and the next load overwrites it, so it is copied out now.
    atlas.write(*slot, w, h, bm.buffer, bm.pitch);
    e.glyph.width = w;
    e.glyph.height = h;
    e.glyph.bearingX = static_cast<float>(g->bitmap_left);
    e.glyph.bearingY = static_cast<float>(g->bitmap_top);
    e.glyph.slot = *slot;
  }
};

// Lets breakLines() ask for widths at one fixed pixel size.
class FontAdvances : public AdvanceSource {
 public:
  FontAdvances(Font& font, int px) : font_(font), px_(px) {}
  float advance(char32_t cp) override { return font_.advance(cp, px_); }

 private:
  Font& font_;
  int px_;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::metricsOnly() {
  return std::unique_ptr<Font>(new Font());
}

// Returns null on failure; what was opened until then is freed along with the Impl.
std::unique_ptr<Font> Font::open(const std::string& path) {
  std::unique_ptr<Font> font(new Font());
  Impl& im = *font->impl_;
  if (FT_Error err = FT_Init_FreeType(&im.library); err != 0) {
    log::error("ui: FreeType did not start (error {})", err);
    return nullptr;
  }
  FT_Face probe = nullptr;
  // Face index -1 only asks FreeType how many faces the file holds.
  if (FT_Error err = FT_New_Face(im.library, path.c_str(), -1, &probe); err != 0) {
    log::error("ui: cannot read font '{}' (FreeType error {})", path, err);
    return nullptr;
  }
  const FT_Long faces = probe->num_faces;
  FT_Done_Face(probe);
  // A CJK collection holds one face per region; the Simplified Chinese one draws our texts.
  FT_Long chosen = 0;
  // A file with one face skips the search, and when no family name matches, face 0 is used.
  for (FT_Long i = 0; i < faces && faces > 1; ++i) {
    FT_Face f = nullptr;
    if (FT_New_Face(im.library, path.c_str(), i, &f) != 0) continue;
    // Copied, since family_name belongs to the face closed on the next line.
    const std::string family = f->family_name ? f->family_name : "";
    FT_Done_Face(f);
    if (family.find(" SC") != std::string::npos) {
      chosen = i;
      break;
    }
  }
  if (FT_Error err = FT_New_Face(im.library, path.c_str(), chosen, &im.face); err != 0) {
    log::error("ui: cannot open face {} of font '{}' (FreeType error {})", chosen, path, err);
    return nullptr;
  }
  if (FT_Select_Charmap(im.face, FT_ENCODING_UNICODE) != 0) {
    log::error("ui: font '{}' has no Unicode character map", path);
    return nullptr;
  }
  im.path = path;
  im.family = im.face->family_name ? im.face->family_name : "";
  log::info("ui: font '{}' ({})", path, im.family);
  return font;
}

// Never returns null: it tries the override, then a system font, then falls back to fixed metrics.
std::unique_ptr<Font> Font::openDefault(const std::string& overridePath) {
  if (!overridePath.empty()) {
    if (auto f = open(overridePath)) return f;
    log::warn("ui: font '{}' could not be used; looking for a system font", overridePath);
  }
  const std::string found = findFontFile();
  if (!found.empty())
    if (auto f = open(found)) return f;
  log::warn("ui: no font file found; texts are measured with fixed metrics and not drawn");
  return metricsOnly();
}

bool Font::hasFace() const {
  return impl_->face != nullptr;
}

const std::string& Font::path() const {
  return impl_->path;
}

const std::string& Font::familyName() const {
  return impl_->family;
}

bool Font::hasGlyph(char32_t cp) const {
  // FreeType returns index 0 for a character the font lacks.
  return impl_->face && FT_Get_Char_Index(impl_->face, cp) != 0;
}

int Font::pixelSizeOf(float size) {
  // Rounds to the nearest whole pixel but at least 1: 13.5 gives 14 and 0.2 gives 1.
  return std::max(1, static_cast<int>(std::lround(size)));
}

FontMetrics Font::metrics(int pixelSize) {
  const float px = static_cast<float>(std::max(1, pixelSize));
  Impl& im = *impl_;
  // Also taken when the face refuses the size. At 20 px it gives 16 above the baseline, -4 below
  // and a line height of 25.
  if (!im.face || !im.setSize(std::max(1, pixelSize))) return {0.8f * px, -0.2f * px, 1.25f * px};
  const FT_Size_Metrics& m = im.face->size->metrics;
  return {from26_6(m.ascender), from26_6(m.descender), from26_6(m.height)};
}

float Font::advance(char32_t cp, int pixelSize) {
  return impl_->advance(cp, std::max(1, pixelSize));
}

// The reference stays valid because entries are never removed, but its slot holds only until the
// atlas is reset, which a later call for another glyph can cause.
const Glyph& Font::glyph(char32_t cp, int pixelSize) {
  const int px = std::max(1, pixelSize);
  Impl::Entry& e = impl_->entry(cp, px);
  if (!e.measured) impl_->measureInto(e, cp, px);
  if (e.generation != impl_->atlas.generation()) impl_->rasterise(e, cp, px);
  return e.glyph;
}

TextMeasure Font::measure(std::string_view text, float size, float wrapWidth, float lineSpacing) {
  TextMeasure m;
  measure(text, size, wrapWidth, lineSpacing, m);
  return m;
}

void Font::measure(std::string_view text, float size, float wrapWidth, float lineSpacing, TextMeasure& out) {
  // Everything below uses the rounded pixel size, so widths match the glyphs drawn at that size.
  const int px = pixelSizeOf(size);
  FontAdvances advances(*this, px);
  breakLines(text, wrapWidth, advances, out.lines);
  out.lineHeight = metrics(px).lineHeight * lineSpacing;
  float widest = 0.0f;
  for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
  // With a line height of 25 and a spacing of 1.2, three lines are 90 high.
  out.size = {widest, out.lineHeight * static_cast<float>(out.lines.size())};
}

GlyphAtlas& Font::atlas() {
  return impl_->atlas;
}

}  // namespace dl
