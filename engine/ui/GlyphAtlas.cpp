/*
 * Packs glyph bitmaps left to right on shelves, using one cursor that moves only forward until
 * reset. allocate reserves a slot and may grow the pixel buffer; write then copies the bitmap
 * there, relying on a slot allocated for at least that size since the last reset.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace dl {

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : width_(std::max(width, 16)),
      height_(std::max(height, 16)),
      maxHeight_(std::max(maxHeight, height_)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::optional<GlyphAtlas::Slot> GlyphAtlas::allocate(int w, int h) {
  const int need_w = w + kGutter;
  const int need_h = h + kGutter;
  if (w < 0 || h < 0 || need_w > width_ || need_h > maxHeight_) return std::nullopt;
  if (shelfX_ + need_w > width_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  const int bottom = shelfY_ + std::max(shelfHeight_, need_h);
  // Height doubles until the shelf fits, capped at the limit: from 256, a bottom of 300 gives 512.
  if (bottom > height_) {
    if (bottom > maxHeight_) return std::nullopt;
    int grown = height_;
    while (grown < bottom) grown *= 2;
    height_ = std::min(grown, maxHeight_);
    // The width never changes, so existing rows keep their offsets; only coordinates normalised by
    // height go stale.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    ++version_;
    ++shapeVersion_;
  }
  const Slot slot{shelfX_, shelfY_};
  shelfX_ += need_w;
  shelfHeight_ = std::max(shelfHeight_, need_h);
  return slot;
}

void GlyphAtlas::write(Slot slot, int w, int h, const std::uint8_t* rows, int pitch) {
  if (!rows || w <= 0 || h <= 0) return;
  for (int r = 0; r < h; ++r) {
    std::uint8_t* dst = pixels_.data() +
                        static_cast<std::size_t>(slot.y + r) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(slot.x);
    // The signed offset lets a negative pitch step backwards through memory.
    std::memcpy(dst, rows + static_cast<std::ptrdiff_t>(r) * pitch, static_cast<std::size_t>(w));
  }
  ++version_;
}

void GlyphAtlas::reset() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  ++version_;
  ++shapeVersion_;
}

}  // namespace dl
