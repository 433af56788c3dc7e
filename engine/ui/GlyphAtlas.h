#pragma once
// One single-channel texture that holds every rasterised glyph, of every size, packed in
// shelves. It grows taller when full, up to a limit; past that, reset() empties it and a new
// generation begins (glyphs from an older generation must be rasterised again).
#include <cstdint>
#include <optional>
#include <vector>

namespace dl {

class GlyphAtlas {
 public:
  struct Slot {
    int x = 0;
    int y = 0;  // row from the top of the texture
  };

  explicit GlyphAtlas(int width = 1024, int height = 256, int maxHeight = 4096);

  // Room for a w x h bitmap; nullopt when even the tallest atlas has none left.
  std::optional<Slot> allocate(int w, int h);
  // Copies rows of a bitmap (top row first, `pitch` bytes apart) into an allocated slot.
  void write(Slot slot, int w, int h, const std::uint8_t* rows, int pitch);
  void reset();

  int width() const { return width_; }
  int height() const { return height_; }
  // Row-major, top row first, one byte per pixel.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  unsigned generation() const { return generation_; }
  // Bumps on every change of pixels or size, so a drawer knows to upload again.
  unsigned version() const { return version_; }
  // Bumps when earlier glyphs' texture coordinates stop being valid (growth or reset); starts at 1.
  unsigned shapeVersion() const { return shapeVersion_; }

 private:
  static constexpr int kGutter = 1;  // keeps filtering from bleeding between neighbours
  int width_;
  int height_;
  int maxHeight_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  unsigned generation_ = 1;
  unsigned version_ = 1;
  unsigned shapeVersion_ = 1;
};

}  // namespace dl
