// The selection screen's pair of pistols (2Gun): two of the gun shop's pistols crossed, the back
// one turned the other way. 400 x 200, on a clear field.
#include <vector>

#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

// The shop pistol's shapes (drawn for a 400 x 200 field), placed at `at`, scaled by `s` and
// mirrored when `left`.
void pistol(PictureCanvas& c, dl::Vec2 at, float s, bool left, const dl::Color& metal, const dl::Color& edge,
            const dl::Color& light) {
  auto p = [&](float x, float y) {
    const float dx = (x - 218.0f) * s;
    return dl::Vec2(at.x + (left ? -dx : dx), at.y + (y - 120.0f) * s);
  };
  auto box = [&](float x0, float y0, float x1, float y1, const dl::Color& col) {
    c.polygon({p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1)}, col);
  };
  c.polygon({p(140, 108), p(205, 108), p(190, 182), p(124, 182)}, metal);  // grip
  box(110, 98, 300, 120, metal);                                           // frame
  const dl::Vec2 guard = p(228, 128);
  c.ring(guard.x, guard.y, 18 * s, 4 * s, metal);                      // trigger guard
  box(90, 58, 330, 100, edge);                                         // slide
  box(100, 64, 320, 70, light);                                        // slide top light
  for (float x = 110; x < 160; x += 12) box(x, 74, x + 5, 94, metal);  // grip serrations on the slide
  box(330, 70, 346, 88, metal);                                        // muzzle
}

}  // namespace

DL_PICTURE("Economy/GunTwinPistols", 400, 200, [](PictureCanvas& c) {
  // The back pistol a shade darker, so the two read apart where they cross.
  pistol(c, {236, 78}, 0.78f, true, rgb(50, 55, 62), rgb(88, 95, 106), rgb(120, 128, 138));
  pistol(c, {170, 118}, 0.78f, false, rgb(64, 70, 78), rgb(112, 120, 132), rgb(150, 158, 168));
});
