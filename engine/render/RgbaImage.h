#pragma once
// An RGBA8 picture in memory, rows from the top, for screenshots and UI images.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at x from the left and y from the BOTTOM (screen convention), as 0..1 colour.
  Color at(int x, int y) const;
};

// PNG, JPEG, BMP or TGA from a file; nullopt (logged) if it cannot be read.
std::optional<RgbaImage> loadRgbaImage(const std::string& path);
// Writes a PNG, creating missing parent folders. False (logged) on failure.
bool savePng(const RgbaImage& picture, const std::string& path);
// Pictures with more pixel bytes than this are written by the uncompressed writer below.
inline constexpr std::size_t kLargestCompressedPngBytes = std::size_t{256} * 1024 * 1024;
// A valid PNG of stored (uncompressed) blocks, streamed row by row; any size a window can have.
bool savePngUncompressed(const RgbaImage& picture, const std::string& path);

}  // namespace dl
