// Stamina: a lightning bolt on a green drop.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/Stamina", 128, 128, [](PictureCanvas& c) {
  // Drawn first and three pixels lower, so a dark crescent shows below the face.
  c.disc(64.0f, 67.0f, 58.0f, rgb(24, 84, 30));
  c.disc(64.0f, 64.0f, 58.0f, rgb(70, 170, 64));
  c.ring(64.0f, 64.0f, 50.0f, 2.5f, rgb(160, 230, 140, 160));
  // Points follow the outline in order, as polygon needs.
  c.polygon({{72, 14}, {34, 72}, {60, 72}, {52, 114}, {94, 52}, {66, 52}}, rgb(255, 236, 90));
});
