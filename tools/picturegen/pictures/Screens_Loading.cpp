// The loading screens' own picture, shown when the host sends none: an outpost's wall and tower
// across the sand in the afternoon dust, mesas behind, and a near ridge in shade where the
// loading bar and its caption sit, so both read on it. 1280 x 720 (16:9); the outpost keeps
// inside x 160..1120 and y 86..634, the part a 4:3 or 21:9 screen keeps when the picture covers
// it.
#include <tuple>
#include <utility>
#include <vector>

#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

DL_PICTURE("Screens/Loading", 1280, 720, [](PictureCanvas& c) {
  // Dusty sky: pale blue going to a sand-coloured haze.
  c.bands(0, 400, 8, rgb(92, 130, 172), rgb(228, 206, 168));
  c.disc(1010, 150, 46, rgb(255, 244, 214, 120));
  c.disc(1010, 150, 30, rgb(255, 248, 226));
  // Mesas, each a lit face and a shaded one.
  const dl::Color mesaLit = rgb(196, 150, 108), mesaShade = rgb(160, 116, 84);
  for (const auto& [x, w, top] : std::vector<std::tuple<float, float, float>>{
           {-40, 300, 290}, {330, 220, 318}, {760, 360, 280}, {1120, 240, 306}}) {
    c.polygon({{x, 400}, {x + 40, top}, {x + w * 0.55f, top}, {x + w * 0.55f, 400}}, mesaLit);
    c.polygon({{x + w * 0.55f, 400}, {x + w * 0.55f, top}, {x + w - 30, top}, {x + w, 400}}, mesaShade);
  }
  // The plain.
  c.rect(0, 396, 1280, 720, rgb(201, 164, 116));
  c.polygon({{0, 396}, {1280, 396}, {1280, 430}, {0, 444}}, rgb(214, 180, 130));
  // The outpost: a long mud wall with a gate, roofs behind it, a watchtower and a water tank.
  const dl::Color wall = rgb(184, 120, 84), wallShade = rgb(150, 92, 66), roof = rgb(160, 78, 52);
  c.rect(230, 352, 330, 386, wallShade);
  c.polygon({{222, 352}, {280, 330}, {338, 352}}, roof);
  c.rect(830, 346, 960, 386, wallShade);
  c.polygon({{820, 346}, {895, 318}, {970, 346}}, roof);
  c.rect(200, 370, 1080, 430, wall);
  c.rect(200, 424, 1080, 432, wallShade);
  for (float x = 200; x < 1080; x += 44) c.rect(x, 362, x + 24, 372, wall);
  c.rect(600, 384, 672, 430, rgb(92, 56, 40));  // gate
  c.rect(634, 384, 638, 430, rgb(60, 36, 28));
  c.polygon({{590, 384}, {636, 360}, {682, 384}}, wallShade);
  // Watchtower.
  c.rect(420, 240, 470, 430, wall);
  c.rect(470, 246, 484, 430, wallShade);
  c.rect(408, 232, 496, 246, wallShade);
  c.polygon({{404, 232}, {452, 204}, {500, 232}}, roof);
  c.rect(434, 252, 456, 268, rgb(70, 44, 34));
  // Water tank on legs.
  c.line({760, 370}, {772, 300}, 3, rgb(96, 74, 60));
  c.line({812, 370}, {800, 300}, 3, rgb(96, 74, 60));
  c.roundedRect(756, 262, 816, 304, 6, rgb(132, 138, 130));
  c.rect(786, 262, 816, 304, rgb(110, 116, 110));
  // A dirt road from the gate toward the viewer.
  c.polygon({{606, 430}, {666, 430}, {860, 720}, {420, 720}}, rgb(178, 140, 98));
  // The near ridge in shade, faceted, darkest at the bottom edge: the bar and its caption sit
  // on it.
  c.polygon({{0, 720}, {0, 500}, {260, 520}, {470, 496}, {700, 520}, {920, 500}, {1280, 516}, {1280, 720}},
            rgb(120, 86, 62));
  c.polygon({{0, 500}, {260, 520}, {470, 496}, {470, 720}, {0, 720}}, rgb(106, 76, 56));
  c.polygon({{920, 500}, {1280, 516}, {1280, 720}, {1000, 720}}, rgb(100, 70, 52));
  c.polygon({{0, 720}, {0, 590}, {320, 574}, {640, 600}, {980, 570}, {1280, 588}, {1280, 720}},
            rgb(76, 54, 42));
  c.polygon({{0, 720}, {0, 660}, {400, 650}, {800, 668}, {1280, 652}, {1280, 720}}, rgb(58, 42, 34));
  // Scrub on the ridge and a few stones.
  for (const auto& [x, y] :
       std::vector<std::pair<float, float>>{{140, 520}, {380, 506}, {860, 512}, {1150, 520}}) {
    c.polygon({{x - 22, y + 6}, {x - 8, y - 16}, {x + 4, y + 2}}, rgb(90, 96, 56));
    c.polygon({{x - 4, y + 6}, {x + 10, y - 22}, {x + 24, y + 6}}, rgb(74, 82, 48));
  }
});
