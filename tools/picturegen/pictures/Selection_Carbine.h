#pragma once
// The selection screen's two carbines share one body: a black carbine with a telescoping stock,
// a flat-top rail and a ribbed handguard; the second adds a scope and a grenade tube. Side on,
// muzzle to the right, on a 400 x 200 clear field like the gun shop's pictures.
#include "tools/picturegen/Picture.h"

namespace selection_pictures {

inline void drawCarbine(picturegen::PictureCanvas& c, bool scopeAndGrenadeTube) {
  using picturegen::rgb;
  // A shade lighter than true black so the gun reads on a dark card.
  const dl::Color metal = rgb(78, 84, 94);
  const dl::Color edge = rgb(120, 128, 140);
  const dl::Color dark = rgb(54, 58, 66);
  const dl::Color light = rgb(160, 168, 178);
  // Telescoping stock on its buffer tube.
  c.rect(60, 84, 130, 96, metal);
  c.polygon({{18, 78}, {72, 78}, {72, 124}, {24, 132}, {18, 124}}, dark);
  c.rect(24, 84, 66, 90, edge);
  c.polygon({{150, 106}, {176, 106}, {168, 160}, {144, 158}}, dark);   // pistol grip
  c.ring(196, 116, 12, 3, metal);                                      // trigger guard
  c.polygon({{210, 104}, {240, 104}, {246, 170}, {218, 172}}, metal);  // straight magazine
  c.roundedRect(124, 72, 252, 108, 5, edge);                           // receiver
  c.rect(132, 78, 244, 84, light);
  c.roundedRect(248, 76, 336, 104, 6, dark);  // ribbed handguard
  for (float x = 258; x < 330; x += 14) c.rect(x, 82, x + 6, 98, metal);
  c.rect(130, 62, 336, 72, dark);  // flat-top rail
  for (float x = 134; x < 334; x += 10) c.rect(x, 60, x + 5, 64, metal);
  c.rect(336, 84, 382, 92, metal);                                // barrel
  c.rect(378, 80, 394, 96, dark);                                 // flash hider
  c.polygon({{320, 62}, {330, 42}, {336, 42}, {336, 62}}, dark);  // front sight
  if (!scopeAndGrenadeTube) {
    c.roundedRect(150, 44, 204, 62, 4, dark);  // rear sight
    return;
  }
  // Grenade tube under the handguard, its own trigger at the back.
  c.roundedRect(240, 104, 352, 126, 6, rgb(88, 96, 70));
  c.rect(348, 106, 360, 124, dark);
  c.ring(250, 132, 7, 2.5f, metal);
  // Scope on two mounts.
  c.rect(168, 48, 178, 62, metal);
  c.rect(222, 48, 232, 62, metal);
  c.roundedRect(146, 30, 262, 52, 10, metal);
  c.roundedRect(150, 34, 258, 40, 3, rgb(96, 104, 114));
  c.disc(258, 41, 9, rgb(90, 170, 210));
}

}  // namespace selection_pictures
