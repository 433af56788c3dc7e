/*
 * Draws soft-edged shapes onto an RGBA canvas and holds the list of registered pictures. A shape
 * works out its bounding box and a function that turns a pixel centre into coverage; fillIn runs
 * that function over the box and passes each result to blend, which does all the pixel writing
 * after construction. Shapes therefore stack in call order, later ones over earlier ones.
 * Registrars append name, size and drawing function to the shared list, and nothing is drawn until
 * a caller runs an entry's function on a canvas.
 */
#include "tools/picturegen/Picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace picturegen {

namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Coverage of a pixel whose centre is `d` pixels inside a shape's edge (negative: outside).
float edge(float d) {
  // A centre exactly on the edge gives 0.5; half a pixel inside gives 1 and half a pixel outside
  // gives 0.
  return clamp01(d + 0.5f);
}

// Clamping `t` keeps the nearest point between the two ends, which is what rounds the ends of a
// line. When `a` and `b` coincide, the distance is taken to that one point.
float segmentDistance(dl::Vec2 p, dl::Vec2 a, dl::Vec2 b) {
  const dl::Vec2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float t = len2 > 0.0f ? clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2) : 0.0f;
  const dl::Vec2 q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

PictureCanvas::PictureCanvas(int width, int height) {
  image_.width = width;
  image_.height = height;
  // All zeros is fully transparent. The casts come before the multiplication so that the product
  // is not computed in int.
  image_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

// Pixels off the canvas are ignored, so callers may pass shapes that hang over its border.
void PictureCanvas::blend(int x, int y, const dl::Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  const float a = clamp01(coverage) * c.a;
  if (a <= 0.0f) return;
  std::uint8_t* px = &image_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                                   static_cast<std::size_t>(x)) *
                                  4];
  const float dstA = static_cast<float>(px[3]) / 255.0f;
  // Source-over with straight alpha: the colour sum is divided by the new alpha. At half coverage,
  // an opaque colour over an empty pixel gives alpha 0.5 and keeps its full colour instead of
  // darkening; over an opaque pixel it gives the mean of the two colours.
  const float outA = a + dstA * (1.0f - a);
  for (int i = 0; i < 3; ++i) {
    const float src = c[i];
    const float dst = static_cast<float>(px[i]) / 255.0f;
    const float out = outA > 0.0f ? (src * a + dst * dstA * (1.0f - a)) / outA : 0.0f;
    px[i] = static_cast<std::uint8_t>(std::lround(clamp01(out) * 255.0f));
  }
  px[3] = static_cast<std::uint8_t>(std::lround(clamp01(outA) * 255.0f));
}

void PictureCanvas::fill(const dl::Color& c, const std::function<float(float, float)>& coverage) {
  fillIn(0.0f, 0.0f, static_cast<float>(image_.width), static_cast<float>(image_.height), c, coverage);
}

void PictureCanvas::fillIn(float x0, float y0, float x1, float y1, const dl::Color& c,
                           const std::function<float(float, float)>& coverage) {
  // Soft edges reach a pixel past a shape's outline.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  // The upper bounds are exclusive and clipped to the canvas: x0 = 10.2 and x1 = 20.3 visit
  // columns 9 to 21.
  const int ix1 = std::min(image_.width, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(image_.height, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x)
      blend(x, y, c, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void PictureCanvas::disc(float cx, float cy, float radius, const dl::Color& c) {
  fillIn(cx - radius, cy - radius, cx + radius, cy + radius, c,
         [=](float px, float py) { return edge(radius - std::hypot(px - cx, py - cy)); });
}

// `radius` is the middle of the stroke: radius 48 with halfWidth 3 covers distances 45 to 51.
void PictureCanvas::ring(float cx, float cy, float radius, float halfWidth, const dl::Color& c) {
  const float r = radius + halfWidth;
  fillIn(cx - r, cy - r, cx + r, cy + r, c, [=](float px, float py) {
    return edge(halfWidth - std::fabs(std::hypot(px - cx, py - cy) - radius));
  });
}

void PictureCanvas::rect(float x0, float y0, float x1, float y1, const dl::Color& c) {
  fillIn(x0, y0, x1, y1, c, [=](float px, float py) {
    // The axis with the lower coverage decides. On whole-pixel bounds the outermost centres lie
    // 0.5 inside, so they get full coverage and the sides come out crisp.
    return std::min(edge(std::min(px - x0, x1 - px)), edge(std::min(py - y0, y1 - py)));
  });
}

void PictureCanvas::roundedRect(float x0, float y0, float x1, float y1, float corner, const dl::Color& c) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Half sizes of the box left after taking `corner` off each side; the shape is that box grown
  // outwards by `corner`.
  const float hx = (x1 - x0) * 0.5f - corner, hy = (y1 - y0) * 0.5f - corner;
  fillIn(x0, y0, x1, y1, c, [=](float px, float py) {
    const float qx = std::max(std::fabs(px - cx) - hx, 0.0f);
    const float qy = std::max(std::fabs(py - cy) - hy, 0.0f);
    // Negative within the inner box and zero elsewhere, so depth keeps growing towards the middle.
    // Without it a corner of 0 would leave the whole interior at coverage 0.5.
    const float inside = std::min(std::max(std::fabs(px - cx) - hx, std::fabs(py - cy) - hy), 0.0f);
    return edge(corner - std::hypot(qx, qy) - inside);
  });
}

void PictureCanvas::polygon(const std::vector<dl::Vec2>& points, const dl::Color& c) {
  // Also keeps front() and size() - 1 below from meeting an empty list.
  if (points.size() < 3) return;
  dl::Vec2 lo = points.front(), hi = points.front();
  for (const dl::Vec2& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  fillIn(lo.x, lo.y, hi.x, hi.y, c, [&](float px, float py) {
    bool in = false;
    float nearest = 1e9f;
    // `j` trails `i` and starts at the last point, so the closing side is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const dl::Vec2 a = points[i], b = points[j];
      // Even-odd test: each side crossed by a ray towards +x flips `in`. A horizontal side fails
      // the first comparison, so the division never sees a zero height.
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
      nearest = std::min(nearest, segmentDistance({px, py}, a, b));
    }
    return edge(in ? nearest : -nearest);
  });
}

void PictureCanvas::line(dl::Vec2 a, dl::Vec2 b, float halfWidth, const dl::Color& c) {
  fillIn(std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
         std::max(a.y, b.y) + halfWidth, c, [=](float px, float py) {
           return edge(halfWidth - segmentDistance({px, py}, a, b));
         });
}

void PictureCanvas::sector(float cx, float cy, float radius, float fromDeg, float toDeg, const dl::Color& c) {
  fillIn(cx - radius, cy - radius, cx + radius, cy + radius, c, [=](float px, float py) {
    const float dx = px - cx, dy = py - cy;
    // Past the soft edge the coverage is zero anyway, so the angle work is skipped.
    if (std::hypot(dx, dy) > radius + 1.0f) return 0.0f;
    float deg = std::atan2(dx, -dy) * 180.0f / kPi;  // 0 up, clockwise, in a top-down picture
    if (deg < 0.0f) deg += 360.0f;
    // Both angles are brought into 0 to 360. A slice from -22.5 to 22.5 becomes 337.5 to 22.5;
    // `from` is then the larger, and the test accepts angles on either side of the top.
    float from = std::fmod(fromDeg, 360.0f), to = std::fmod(toDeg, 360.0f);
    if (from < 0.0f) from += 360.0f;
    if (to < 0.0f) to += 360.0f;
    const bool inside = from <= to ? (deg >= from && deg <= to) : (deg >= from || deg <= to);
    return inside ? edge(radius - std::hypot(dx, dy)) : 0.0f;
  });
}

void PictureCanvas::bands(float y0, float y1, int count, const dl::Color& top, const dl::Color& bottom) {
  if (count < 1) return;
  const float step = (y1 - y0) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 makes the first band exactly `top` and the last exactly `bottom`: five
    // bands use 0, 0.25, 0.5, 0.75 and 1. A single band takes `top`, avoiding a division by zero.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    const dl::Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    // Each band overlaps the next by a pixel so no seam shows between them.
    rect(0.0f, y0 + step * static_cast<float>(i), static_cast<float>(image_.width),
         y0 + step * static_cast<float>(i + 1) + (i + 1 < count ? 1.0f : 0.0f), c);
  }
}

std::vector<PictureEntry>& pictures() {
  // Built on the first call, so registrars in other source files can run in any order during
  // static initialization.
  static std::vector<PictureEntry> all;
  return all;
}

PictureRegistrar::PictureRegistrar(std::string name, int width, int height,
                                   std::function<void(PictureCanvas&)> draw) {
  pictures().push_back({std::move(name), width, height, std::move(draw)});
}

}  // namespace picturegen
