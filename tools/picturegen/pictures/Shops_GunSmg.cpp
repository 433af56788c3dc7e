// The gun shop's submachine gun, side on: folding wire stock and a long magazine. 400 x 200, on a clear
// field.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

const dl::Color kMetal = rgb(64, 70, 78);
const dl::Color kEdge = rgb(112, 120, 132);

}  // namespace

DL_PICTURE("Economy/GunSmg", 400, 200, [](PictureCanvas& c) {
  c.line({58, 80}, {124, 80}, 4, kMetal);  // folding stock
  c.line({58, 80}, {58, 118}, 4, kMetal);
  c.line({58, 118}, {124, 106}, 4, kMetal);
  c.polygon({{142, 110}, {166, 110}, {160, 168}, {136, 166}}, kMetal);  // grip
  c.rect(200, 108, 226, 192, kMetal);                                   // long magazine
  c.roundedRect(120, 68, 284, 112, 8, kEdge);                           // body
  c.rect(284, 82, 344, 96, kMetal);                                     // barrel
  c.disc(300, 89, 12, kMetal);                                          // suppressor collar
});
