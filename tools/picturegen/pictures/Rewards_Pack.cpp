// The gift pack: a red box with a gold ribbon and bow.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/Pack", 128, 128, [](PictureCanvas& c) {
  c.roundedRect(18.0f, 50.0f, 110.0f, 120.0f, 6.0f, rgb(170, 36, 40));  // the box
  c.rect(18.0f, 50.0f, 110.0f, 58.0f, rgb(120, 20, 26));                // the lid's shadow
  c.roundedRect(12.0f, 36.0f, 116.0f, 54.0f, 5.0f, rgb(210, 56, 58));   // the lid
  c.rect(56.0f, 36.0f, 72.0f, 120.0f, rgb(244, 192, 54));               // the ribbon down
  c.rect(56.0f, 36.0f, 72.0f, 54.0f, rgb(255, 216, 96));
  // The bow: two loops and a knot.
  c.polygon({{64.0f, 36.0f}, {34.0f, 14.0f}, {30.0f, 34.0f}}, rgb(244, 192, 54));
  c.polygon({{64.0f, 36.0f}, {94.0f, 14.0f}, {98.0f, 34.0f}}, rgb(244, 192, 54));
  c.disc(64.0f, 34.0f, 8.0f, rgb(255, 226, 120));
  c.rect(22.0f, 62.0f, 30.0f, 112.0f, rgb(255, 255, 255, 40));  // a sheen
});
