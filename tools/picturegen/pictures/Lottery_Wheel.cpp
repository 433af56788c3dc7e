// The prize wheel's face: eight slots, slot k centred k x 45 degrees clockwise from the top, so
// the wheel turned to 45 k degrees brings slot k under the pointer. Each slot shows its prize:
// a coin or a bolt, and one pip per hundred coins or per stamina point.
#include <array>
#include <cmath>
#include <vector>

#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCentre = 256.0f;
constexpr float kRadius = 250.0f;

// A point `r` from the centre at `deg` clockwise from the top (y grows downwards).
dl::Vec2 polar(float r, float deg) {
  const float t = deg * kPi / 180.0f;
  return {kCentre + r * std::sin(t), kCentre - r * std::cos(t)};
}

// A shape drawn upright at `deg`: x across the slot, y outwards from the centre.
std::vector<dl::Vec2> turned(const std::vector<dl::Vec2>& shape, dl::Vec2 at, float deg) {
  const float t = deg * kPi / 180.0f;
  std::vector<dl::Vec2> out;
  out.reserve(shape.size());
  for (const dl::Vec2& p : shape)
    out.push_back(
        {at.x + p.x * std::cos(t) - p.y * std::sin(t), at.y + p.x * std::sin(t) + p.y * std::cos(t)});
  return out;
}

}  // namespace

DL_PICTURE("Economy/Wheel", 512, 512, [](PictureCanvas& c) {
  // Neighbours stay far apart in colour; slot 7 (never drawn) is the plainest.
  const std::array<dl::Color, 8> slots{rgb(222, 68, 56),  rgb(40, 120, 210), rgb(246, 184, 52),
                                       rgb(44, 170, 92),  rgb(150, 70, 180), rgb(24, 170, 160),
                                       rgb(236, 120, 36), rgb(120, 132, 140)};
  c.disc(kCentre, kCentre + 4.0f, kRadius, rgb(40, 24, 12));
  for (int k = 0; k < 8; ++k) {
    const float mid = 45.0f * static_cast<float>(k);
    c.sector(kCentre, kCentre, kRadius - 16.0f, mid - 22.5f, mid + 22.5f, slots[static_cast<std::size_t>(k)]);
  }
  for (int k = 0; k < 8; ++k) {
    const float edge = 45.0f * static_cast<float>(k) + 22.5f;
    c.line(polar(30.0f, edge), polar(kRadius - 16.0f, edge), 2.5f, rgb(255, 246, 220));
  }
  for (int k = 0; k < 8; ++k) {
    const float mid = 45.0f * static_cast<float>(k);
    const bool coins = k % 2 == 0;
    const dl::Vec2 at = polar(150.0f, mid);
    if (coins) {
      c.disc(at.x, at.y, 30.0f, rgb(120, 72, 10));
      c.disc(at.x, at.y, 27.0f, rgb(255, 206, 60));
      c.ring(at.x, at.y, 20.0f, 2.5f, rgb(190, 130, 20));
    } else {
      c.disc(at.x, at.y, 30.0f, rgb(255, 255, 255, 90));
      c.polygon(turned({{4, -26}, {-14, 2}, {-2, 2}, {-6, 26}, {14, -4}, {2, -4}}, at, mid),
                rgb(255, 240, 90));
    }
    // Pips across the slot: the step's hundreds of coins or points of stamina.
    const int pips = coins ? k / 2 + 1 : (k + 1) / 2;
    for (int i = 0; i < pips; ++i) {
      const float across = (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * 15.0f;
      const std::vector<dl::Vec2> p = turned({{across, 0.0f}}, polar(92.0f, mid), mid);
      c.disc(p[0].x, p[0].y, 5.5f, rgb(255, 255, 255));
    }
  }
  // The rim with its lamps, and the hub.
  c.ring(kCentre, kCentre, kRadius - 8.0f, 8.0f, rgb(92, 52, 20));
  for (int i = 0; i < 16; ++i) {
    const dl::Vec2 lamp = polar(kRadius - 8.0f, 22.5f * static_cast<float>(i) + 11.25f);
    c.disc(lamp.x, lamp.y, 4.5f, rgb(255, 236, 160));
  }
  c.disc(kCentre, kCentre, 34.0f, rgb(92, 52, 20));
  c.disc(kCentre, kCentre, 26.0f, rgb(246, 200, 80));
});
