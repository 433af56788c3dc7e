// The treasure chest: a wooden chest with gold bands and a lock, its lid ajar on a golden glow.
#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Economy/LuckyChest", 256, 256, [](PictureCanvas& c) {
  c.disc(128, 110, 86, rgb(255, 214, 90, 90));  // the glow from inside
  // Body.
  c.roundedRect(30, 118, 226, 232, 10, rgb(92, 46, 18));
  c.roundedRect(34, 118, 222, 226, 8, rgb(150, 78, 30));
  for (float y : {150.0f, 190.0f}) c.rect(34, y, 222, y + 4, rgb(110, 56, 20));  // planks
  // Lid, lifted a little at the back.
  c.polygon({{26, 120}, {36, 70}, {72, 48}, {184, 48}, {220, 70}, {230, 120}}, rgb(120, 60, 22));
  c.polygon({{34, 112}, {42, 74}, {74, 56}, {182, 56}, {214, 74}, {222, 112}}, rgb(170, 90, 36));
  // Gold bands and corners.
  for (float x : {62.0f, 178.0f}) {
    c.rect(x, 52, x + 16, 230, rgb(224, 170, 40));
    c.rect(x + 3, 52, x + 7, 230, rgb(255, 224, 120));
  }
  c.rect(26, 112, 230, 126, rgb(224, 170, 40));
  // The lock.
  c.roundedRect(110, 104, 146, 150, 6, rgb(200, 144, 24));
  c.roundedRect(114, 108, 142, 146, 5, rgb(252, 206, 70));
  c.disc(128, 122, 6, rgb(70, 36, 10));
  c.rect(125, 124, 131, 138, rgb(70, 36, 10));
  // Sparkles.
  c.disc(54, 40, 6, rgb(255, 250, 220));
  c.disc(204, 32, 5, rgb(255, 250, 220));
  c.disc(168, 22, 3, rgb(255, 250, 220));
});
