// The gun shop's pump shotgun, side on: wooden stock and pump under a long barrel. 400 x 200, on a clear
// field.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

const dl::Color kMetal = rgb(64, 70, 78);
const dl::Color kEdge = rgb(112, 120, 132);
const dl::Color kWood = rgb(128, 84, 48);

}  // namespace

DL_PICTURE("Economy/GunShotgun", 400, 200, [](PictureCanvas& c) {
  c.polygon({{8, 92}, {124, 76}, {124, 112}, {22, 138}}, kWood);       // stock
  c.polygon({{136, 108}, {160, 108}, {150, 156}, {128, 154}}, kWood);  // grip
  c.roundedRect(118, 70, 204, 112, 6, kEdge);                          // receiver
  c.rect(200, 70, 392, 84, kMetal);                                    // barrel
  c.rect(200, 86, 372, 98, kMetal);                                    // magazine tube
  c.roundedRect(250, 82, 322, 106, 8, kWood);                          // pump
});
