// A gold coin with a raised rim and a star.
#include <cmath>

#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/Coin", 128, 128, [](PictureCanvas& c) {
  const float m = 64.0f;
  c.disc(m, m + 3.0f, 58.0f, rgb(120, 72, 10));  // the edge seen below the face
  c.disc(m, m, 58.0f, rgb(236, 176, 40));
  c.ring(m, m, 48.0f, 3.0f, rgb(176, 118, 18));
  std::vector<dl::Vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 32.0f : 14.0f;
    const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
    star.push_back({m + r * std::sin(a), m - r * std::cos(a)});
  }
  c.polygon(star, rgb(255, 226, 120));
  c.disc(m - 24.0f, m - 26.0f, 9.0f, rgb(255, 248, 210, 150));  // a glint
});
