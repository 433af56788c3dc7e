#pragma once
// A decoded picture: RGBA pixels, top row first. Decoding never throws or aborts on bad
// input; the result says what was wrong.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dl {

struct PictureResult;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // PNG or JPEG bytes (a file's contents, or pictures a host sends). Pictures whose header
  // promises more than `maxPixels` are refused before any pixel memory is taken.
  static constexpr std::size_t kDefaultMaxPixels = std::size_t{8192} * 8192;
  static PictureResult decode(std::span<const std::uint8_t> bytes, std::size_t maxPixels = kDefaultMaxPixels);
  static PictureResult load(const std::string& file);
};

struct PictureResult {
  std::optional<Picture> picture;
  std::string error;  // why there is no picture
  bool ok() const { return picture.has_value(); }
};

}  // namespace dl
