// The balloon: a round pink balloon with a shine, its knot and a curling string.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/LuckyBalloon", 256, 256, [](PictureCanvas& c) {
  // The string, curling down from the knot.
  c.line({128, 186}, {118, 206}, 2.5f, rgb(240, 240, 240));
  c.line({118, 206}, {136, 226}, 2.5f, rgb(240, 240, 240));
  c.line({136, 226}, {124, 250}, 2.5f, rgb(240, 240, 240));
  // The balloon: a round top over a narrower bottom.
  c.disc(128, 96, 76, rgb(170, 20, 80));
  c.polygon({{62, 120}, {128, 184}, {194, 120}}, rgb(170, 20, 80));
  c.disc(124, 92, 72, rgb(236, 62, 128));
  c.polygon({{66, 116}, {124, 176}, {182, 116}}, rgb(236, 62, 128));
  c.disc(96, 62, 20, rgb(255, 190, 220, 200));  // the shine
  c.disc(84, 88, 7, rgb(255, 220, 236, 200));
  // The knot.
  c.polygon({{116, 192}, {128, 176}, {140, 192}}, rgb(190, 30, 96));
});
