#pragma once
// picturegen's pictures: each one is a drawing function in a file of its own, registered by
// name with DL_PICTURE, so adding a picture touches no shared list.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"

namespace picturegen {

// A picture being drawn: coverage-blended shapes on a transparent RGBA canvas, in pixels with
// y from the top. Edges are softened over one pixel.
class PictureCanvas {
 public:
  PictureCanvas(int width, int height);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const dl::RgbaImage& image() const { return image_; }

  // Blends `c` over pixel (x, y) with `coverage` 0..1 times the colour's own alpha.
  void blend(int x, int y, const dl::Color& c, float coverage);
  // Calls shade(px, py) for every pixel centre; shade returns the coverage of that pixel.
  void fill(const dl::Color& c, const std::function<float(float px, float py)>& coverage);
  // As fill, for the pixels of the box (x0, y0)-(x1, y1) and a pixel round it only: a shape
  // asks only where it can reach, so a large canvas stays quick to draw.
  void fillIn(float x0, float y0, float x1, float y1, const dl::Color& c,
              const std::function<float(float px, float py)>& coverage);

  void disc(float cx, float cy, float radius, const dl::Color& c);
  void ring(float cx, float cy, float radius, float halfWidth, const dl::Color& c);
  void rect(float x0, float y0, float x1, float y1, const dl::Color& c);
  void roundedRect(float x0, float y0, float x1, float y1, float corner, const dl::Color& c);
  // A filled polygon (any simple shape, points in order).
  void polygon(const std::vector<dl::Vec2>& points, const dl::Color& c);
  // A line segment with round ends.
  void line(dl::Vec2 a, dl::Vec2 b, float halfWidth, const dl::Color& c);
  // A pie slice between two angles (degrees, 0 = up, clockwise) out to `radius`.
  void sector(float cx, float cy, float radius, float fromDeg, float toDeg, const dl::Color& c);
  // Horizontal bands from y0 down to y1, each one flat colour stepped from `top` to `bottom`:
  // a flat-shaded sky or haze.
  void bands(float y0, float y1, int count, const dl::Color& top, const dl::Color& bottom);

 private:
  dl::RgbaImage image_;
};

struct PictureEntry {
  std::string name;  // file name without ".png"
  int width = 0;
  int height = 0;
  std::function<void(PictureCanvas&)> draw;
};

std::vector<PictureEntry>& pictures();

struct PictureRegistrar {
  PictureRegistrar(std::string name, int width, int height, std::function<void(PictureCanvas&)> draw);
};

// Colours from 0..255 bytes, for readable palettes.
inline dl::Color rgb(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

}  // namespace picturegen

#define DL_PICTURE_CONCAT2(a, b) a##b
#define DL_PICTURE_CONCAT(a, b) DL_PICTURE_CONCAT2(a, b)
#define DL_PICTURE(name, width, height, ...)                                                             \
  static const ::picturegen::PictureRegistrar DL_PICTURE_CONCAT(picture_, __LINE__)(name, width, height, \
                                                                                    __VA_ARGS__)
