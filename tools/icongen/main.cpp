// icongen: draws the desktop icon (a gun sight over a dusty dusk) and writes it as a PNG.
// Usage: icongen --out FILE [--size N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/RgbaImage.h"

namespace {

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage of a pixel by a band |d| <= half, softened over one pixel so edges are not jagged.
float band(float d, float half) {
  return std::clamp(half + 0.5f - std::fabs(d), 0.0f, 1.0f);
}

dl::RgbaImage draw(int size) {
  dl::RgbaImage im;
  im.width = size;
  im.height = size;
  im.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  const float s = static_cast<float>(size);
  const float c = s * 0.5f;
  const float corner = s * 0.18f;
  const Rgb sky{0.96f, 0.62f, 0.28f}, ground{0.45f, 0.25f, 0.14f}, ink{0.12f, 0.08f, 0.06f};
  const Rgb sight{0.85f, 0.12f, 0.08f};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // Rounded square: distance outside the inner square, against the corner radius.
      const float qx = std::max(std::fabs(px - c) - (c - corner), 0.0f);
      const float qy = std::max(std::fabs(py - c) - (c - corner), 0.0f);
      const float alpha = std::clamp(corner + 0.5f - std::sqrt(qx * qx + qy * qy), 0.0f, 1.0f);
      // Dusk above a low horizon, dunes below.
      const float horizon = s * (0.62f + 0.05f * std::sin(px / s * 6.2831853f * 1.5f));
      Rgb colour = py < horizon ? mix(sky, Rgb{0.99f, 0.85f, 0.55f}, py / horizon) : ground;
      // The sight: a ring, a cross with a gap in the middle, a centre dot.
      const float dx = px - c, dy = py - c;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float line = s * 0.025f;
      float ink_cover = band(r - s * 0.30f, line);
      const bool inArm = r > s * 0.09f && r < s * 0.42f;
      if (inArm) ink_cover = std::max({ink_cover, band(dx, line), band(dy, line)});
      colour = mix(colour, ink, ink_cover);
      colour = mix(colour, sight, std::clamp(s * 0.045f + 0.5f - r, 0.0f, 1.0f));
      std::uint8_t* p = &im.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                  static_cast<std::size_t>(x)) *
                                 4];
      p[0] = static_cast<std::uint8_t>(std::lround(colour.r * 255.0f));
      p[1] = static_cast<std::uint8_t>(std::lround(colour.g * 255.0f));
      p[2] = static_cast<std::uint8_t>(std::lround(colour.b * 255.0f));
      p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int size = 128;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--out")
      out = argv[i + 1];
    else if (a == "--size")
      size = std::atoi(argv[i + 1]);
  }
  if (out.empty() || size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: icongen --out FILE [--size 16..1024]\n");
    return 2;
  }
  return dl::savePng(draw(size), out) ? 0 : 1;
}
