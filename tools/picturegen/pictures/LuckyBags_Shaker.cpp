// The shaker: a red fortune cup full of sticks, one of them jumping out with a gold tip.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/LuckyShaker", 256, 256, [](PictureCanvas& c) {
  // Sticks behind the cup's rim.
  const float xs[] = {92, 108, 124, 140, 156};
  for (int i = 0; i < 5; ++i) {
    const float x = xs[i];
    const float top = 70.0f + static_cast<float>((i * 7) % 3) * 10.0f;
    c.roundedRect(x, top, x + 12, 140, 4, rgb(226, 196, 140));
    c.rect(x, top, x + 12, top + 10, rgb(200, 40, 40));
  }
  // The jumping stick.
  c.line({150, 98}, {182, 24}, 7, rgb(236, 206, 150));
  c.line({176, 38}, {182, 24}, 7, rgb(250, 196, 50));
  // The cup: a slightly tapered cylinder.
  c.polygon({{70, 120}, {186, 120}, {176, 238}, {80, 238}}, rgb(150, 20, 24));
  c.polygon({{76, 124}, {180, 124}, {170, 232}, {86, 232}}, rgb(206, 40, 40));
  c.rect(74, 116, 182, 130, rgb(240, 186, 50));  // the gold rim
  c.rect(80, 214, 176, 224, rgb(240, 186, 50));  // the gold foot band
  c.disc(128, 176, 24, rgb(250, 196, 50));       // an emblem
  c.disc(128, 176, 17, rgb(206, 40, 40));
  c.disc(128, 176, 9, rgb(250, 196, 50));
  c.rect(94, 134, 104, 206, rgb(236, 90, 80, 140));  // light on its side
});
