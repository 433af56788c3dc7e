#include "engine/render/RgbaImage.h"

#include <filesystem>

#include "engine/core/Log.h"

// Static copies of the image coders, private to this file: another module may carry its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_GIF
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dl {

Color RgbaImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0.0f);
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

std::optional<RgbaImage> loadRgbaImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    log::error("{}: cannot read picture ({})", path, stbi_failure_reason());
    return std::nullopt;
  }
  RgbaImage p;
  p.width = w;
  p.height = h;
  p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return p;
}

bool savePng(const RgbaImage& picture, const std::string& path) {
  if (picture.empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
    log::error("{}: no picture to write", path);
    return false;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                      picture.width * 4)) {
    log::error("{}: cannot write PNG", path);
    return false;
  }
  return true;
}

}  // namespace dl
