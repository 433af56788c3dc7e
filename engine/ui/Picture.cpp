/*
 * Turns PNG or JPEG bytes into RGBA pixels in two passes: the header's size is checked first, and
 * only then are the pixels decoded. Loading from disk reads the whole file and goes through the
 * same decode with its default pixel limit. A failure comes back as an error text without a
 * picture.
 */
#include "engine/ui/Picture.h"

#include <climits>
#include <fstream>
#include <iterator>

// Kept private to this file so another module's copy of the decoder cannot clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace dl {

namespace {

// Refuses pictures whose header promises more pixels than a UI could want, before any
// allocation is made for them.
constexpr int kLargestSide = 8192;

PictureResult failed(std::string why) {
  return {std::nullopt, std::move(why)};
}

}  // namespace

PictureResult Picture::decode(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
  if (bytes.empty()) return failed("no bytes");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return failed("too many bytes");
  const int len = static_cast<int>(bytes.size());
  int w = 0;
  int h = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels))
    return failed(std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")");
  // The side limits are tested first, so the product is at most 8192 * 8192 = 67108864 and cannot
  // overflow. 8193x1 is refused for its side alone.
  if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > maxPixels)
    return failed("picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is out of range");
  // The final 4 forces RGBA output whatever the file holds, so the copy takes w * h * 4 bytes;
  // channels still reports the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
  if (!pixels) return failed(std::string("picture data is damaged (") + stbi_failure_reason() + ")");
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return {std::move(p), {}};
}

PictureResult Picture::load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return failed("cannot open '" + file + "'");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  PictureResult r = decode(bytes);
  if (!r.ok()) r.error = "'" + file + "': " + r.error;
  return r;
}

}  // namespace dl
