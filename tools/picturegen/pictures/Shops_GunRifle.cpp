// The gun shop's assault rifle, side on: wooden stock and handguard, curved magazine. 400 x 200, on a clear
// field.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

const dl::Color kMetal = rgb(64, 70, 78);
const dl::Color kEdge = rgb(112, 120, 132);
const dl::Color kWood = rgb(128, 84, 48);

}  // namespace

DL_PICTURE("Economy/GunRifle", 400, 200, [](PictureCanvas& c) {
  c.polygon({{16, 80}, {116, 72}, {116, 110}, {28, 134}}, kWood);       // stock
  c.polygon({{150, 108}, {176, 108}, {166, 162}, {142, 160}}, kMetal);  // grip
  c.polygon({{204, 106}, {236, 106}, {252, 168}, {220, 176}}, kMetal);  // curved magazine
  c.roundedRect(110, 70, 272, 112, 6, kEdge);                           // receiver
  c.roundedRect(250, 74, 330, 104, 6, kWood);                           // handguard
  c.rect(326, 83, 388, 93, kMetal);                                     // barrel
  c.rect(150, 56, 200, 70, kMetal);                                     // sight rail
});
