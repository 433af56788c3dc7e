// The wheel's pointer: a red arrow pointing down onto the slot that wins.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/WheelPointer", 64, 76, [](PictureCanvas& c) {
  c.polygon({{4, 6}, {60, 6}, {32, 74}}, rgb(255, 250, 235));
  c.polygon({{11, 11}, {53, 11}, {32, 62}}, rgb(210, 40, 40));
  c.disc(32.0f, 20.0f, 6.0f, rgb(255, 210, 200));
});
