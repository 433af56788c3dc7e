// The gun shop's pistol, side on, muzzle to the right. 400 x 200, on a clear field.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

const dl::Color kMetal = rgb(64, 70, 78);
const dl::Color kEdge = rgb(112, 120, 132);

}  // namespace

DL_PICTURE("Economy/GunPistol", 400, 200, [](PictureCanvas& c) {
  c.polygon({{140, 108}, {205, 108}, {190, 182}, {124, 182}}, kMetal);  // grip
  c.roundedRect(110, 98, 300, 120, 6, kMetal);                          // frame
  c.ring(228, 128, 18, 4, kMetal);                                      // trigger guard
  c.roundedRect(90, 58, 330, 100, 8, kEdge);                            // slide
  c.rect(100, 64, 320, 70, rgb(150, 158, 168));                         // slide top light
  c.rect(330, 70, 346, 88, kMetal);                                     // muzzle
});
