// The lucky bag, also the bag of the rain: a red drawstring sack tied with a gold cord, a gold
// coin on its belly.
#include <vector>

#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

// The sack's outline: a narrow neck flaring into a round belly.
std::vector<dl::Vec2> sack(float dx, float dy) {
  return {{96 + dx, 92 + dy},   {70 + dx, 120 + dy},  {46 + dx, 160 + dy},  {40 + dx, 196 + dy},
          {56 + dx, 226 + dy},  {92 + dx, 242 + dy},  {128 + dx, 246 + dy}, {164 + dx, 242 + dy},
          {200 + dx, 226 + dy}, {216 + dx, 196 + dy}, {210 + dx, 160 + dy}, {186 + dx, 120 + dy},
          {160 + dx, 92 + dy}};
}

void drawBag(PictureCanvas& c) {
  c.polygon(sack(0, 5), rgb(110, 16, 16));  // shadow side
  c.polygon(sack(0, 0), rgb(214, 40, 36));
  c.disc(96, 170, 34, rgb(236, 86, 70, 120));  // light on the belly
  // The gathered top above the cord.
  c.polygon({{96, 92}, {74, 40}, {100, 56}, {128, 28}, {156, 56}, {182, 40}, {160, 92}}, rgb(190, 30, 30));
  c.polygon({{108, 84}, {100, 58}, {128, 36}, {156, 58}, {148, 84}}, rgb(228, 60, 50));
  // The gold cord and its bow.
  c.roundedRect(88, 84, 168, 102, 8, rgb(246, 196, 60));
  c.disc(128, 93, 12, rgb(255, 220, 110));
  c.line({128, 100}, {108, 140}, 5, rgb(246, 196, 60));
  c.line({128, 100}, {150, 136}, 5, rgb(246, 196, 60));
  c.disc(108, 142, 7, rgb(255, 226, 120));
  c.disc(150, 138, 7, rgb(255, 226, 120));
  // A square-holed coin on the front.
  c.disc(128, 186, 34, rgb(150, 96, 12));
  c.disc(128, 183, 34, rgb(250, 196, 50));
  c.ring(128, 183, 27, 2.5f, rgb(190, 130, 20));
  c.rect(118, 173, 138, 193, rgb(190, 30, 30));
}

}  // namespace

DL_PICTURE("Economy/LuckyBag", 256, 256, drawBag);
