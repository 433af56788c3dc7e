// The gun shop's sniper rifle, side on: scope, long barrel and bipod. 400 x 200, on a clear field.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

const dl::Color kMetal = rgb(64, 70, 78);
const dl::Color kEdge = rgb(112, 120, 132);
const dl::Color kWood = rgb(128, 84, 48);
const dl::Color kGlass = rgb(90, 170, 210);

}  // namespace

DL_PICTURE("Economy/GunSniper", 400, 200, [](PictureCanvas& c) {
  c.polygon({{6, 92}, {134, 84}, {134, 114}, {44, 142}, {6, 142}}, kWood);  // stock
  c.polygon({{150, 110}, {172, 110}, {162, 154}, {142, 152}}, kMetal);      // grip
  c.roundedRect(128, 82, 262, 112, 6, kEdge);                               // receiver
  c.rect(258, 90, 396, 100, kMetal);                                        // long barrel
  c.line({330, 102}, {312, 150}, 3, kMetal);                                // bipod
  c.line({336, 102}, {354, 150}, 3, kMetal);
  c.rect(172, 70, 182, 84, kMetal);  // scope mounts
  c.rect(232, 70, 242, 84, kMetal);
  c.roundedRect(148, 50, 272, 72, 10, kMetal);  // scope
  c.disc(268, 61, 9, kGlass);
});
