// The selection screen's rocket launcher (the "ShotGun" slot): an olive tube on the shoulder, a
// pointed warhead out of its front, grips and a sight. Side on, muzzle to the right, 400 x 200, on
// a clear field.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

const dl::Color kOlive = rgb(92, 104, 64);
const dl::Color kOliveLight = rgb(124, 138, 86);
const dl::Color kOliveDark = rgb(66, 76, 46);
const dl::Color kMetal = rgb(64, 70, 78);
const dl::Color kWood = rgb(128, 84, 48);

}  // namespace

DL_PICTURE("Economy/GunRocket", 400, 200, [](PictureCanvas& c) {
  // Flared back blast cone and the tube.
  c.polygon({{8, 78}, {40, 86}, {40, 118}, {8, 126}}, kOliveDark);
  c.roundedRect(36, 84, 290, 120, 6, kOlive);
  c.rect(44, 88, 284, 94, kOliveLight);
  // A wooden heat guard in the middle, two grips and the trigger guard below.
  c.roundedRect(130, 80, 212, 124, 5, kWood);
  c.polygon({{150, 120}, {170, 120}, {164, 162}, {144, 160}}, kMetal);
  c.polygon({{222, 120}, {242, 120}, {238, 156}, {218, 154}}, kMetal);
  c.ring(180, 132, 11, 3, kMetal);
  // Optical sight on top.
  c.rect(176, 70, 184, 84, kMetal);
  c.roundedRect(160, 54, 214, 72, 4, kMetal);
  c.disc(160, 63, 7, rgb(90, 170, 210));
  // The warhead: a neck, a wide body and a point, with its fins tucked in the tube.
  c.rect(286, 94, 304, 110, kOliveDark);
  c.polygon({{300, 102}, {318, 76}, {340, 74}, {392, 102}, {340, 130}, {318, 128}}, kOliveLight);
  c.polygon({{300, 102}, {318, 102}, {318, 128}}, kOliveDark);
  c.polygon({{340, 102}, {392, 102}, {340, 130}}, kOlive);
  c.polygon({{318, 102}, {340, 102}, {340, 130}, {318, 128}}, kOlive);
});
