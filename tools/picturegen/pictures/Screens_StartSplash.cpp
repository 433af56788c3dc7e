// The start screen's own picture, shown when the host sends none: a walled compound on the
// skyline at dusk, the sun going down behind it, a soldier on the dune before it and the game's
// name over the sky. 1280 x 720 (16:9); what matters stays inside x 160..1120 and y 86..634, the
// part a 4:3 or a 21:9 screen keeps when the picture covers it, and the band the loading bar and
// its caption take (y 540..660) is dark ground.
#include <tuple>
#include <utility>
#include <vector>

#include "tools/picturegen/Picture.h"

using picturegen::PictureCanvas;
using picturegen::rgb;

namespace {

using Stroke = std::vector<dl::Vec2>;

// Block letters as strokes in a unit box (y down), angular to match the flat-shaded look.
std::vector<Stroke> letter(char ch) {
  switch (ch) {
    case 'D':
      return {{{0, 0}, {0, 1}, {0.62f, 1}, {1, 0.72f}, {1, 0.28f}, {0.62f, 0}, {0, 0}}};
    case 'U':
      return {{{0, 0}, {0, 0.76f}, {0.24f, 1}, {0.76f, 1}, {1, 0.76f}, {1, 0}}};
    case 'S':
      return {{{1, 0.12f},
               {0.86f, 0},
               {0.14f, 0},
               {0, 0.14f},
               {0, 0.36f},
               {0.14f, 0.5f},
               {0.86f, 0.5f},
               {1, 0.64f},
               {1, 0.86f},
               {0.86f, 1},
               {0.14f, 1},
               {0, 0.88f}}};
    case 'T':
      return {{{0, 0}, {1, 0}}, {{0.5f, 0}, {0.5f, 1}}};
    case 'L':
      return {{{0, 0}, {0, 1}, {1, 1}}};
    case 'I':
      return {{{0.5f, 0}, {0.5f, 1}}, {{0.2f, 0}, {0.8f, 0}}, {{0.2f, 1}, {0.8f, 1}}};
    case 'N':
      return {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}};
    case 'E':
      return {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0.5f}, {0.78f, 0.5f}}};
    default:
      return {};
  }
}

void word(PictureCanvas& c, const char* text, dl::Vec2 at, dl::Vec2 size, float gap, float halfWidth,
          const dl::Color& col) {
  float x = at.x;
  for (const char* p = text; *p; ++p) {
    for (const Stroke& s : letter(*p))
      for (std::size_t i = 1; i < s.size(); ++i)
        c.line({x + s[i - 1].x * size.x, at.y + s[i - 1].y * size.y},
               {x + s[i].x * size.x, at.y + s[i].y * size.y}, halfWidth, col);
    x += size.x + gap;
  }
}

// A flat-roofed house seen from the front: its face and, toward the viewer's right, the side in
// shade; a parapet along the roof.
void house(PictureCanvas& c, float x, float base, float w, float h, const dl::Color& face,
           const dl::Color& side) {
  c.rect(x, base - h, x + w, base, face);
  c.polygon({{x + w, base - h}, {x + w + w * 0.22f, base - h - 6}, {x + w + w * 0.22f, base}, {x + w, base}},
            side);
  c.rect(x - 3, base - h - 6, x + w + 3, base - h, side);
}

void windowRow(PictureCanvas& c, float x0, float x1, float y, const dl::Color& lit) {
  for (float x = x0; x + 12 <= x1; x += 34) c.rect(x, y, x + 12, y + 16, lit);
}

// A soldier seen side on against the sky, his rifle held across the chest, pack on his back.
void soldier(PictureCanvas& c, float x, float feet, const dl::Color& body) {
  const float s = 1.0f;
  auto p = [&](float px, float py) { return dl::Vec2(x + px * s, feet + py * s); };
  c.polygon({p(-20, 0), p(-8, 0), p(4, -110), p(-14, -112)}, body);                       // back leg
  c.polygon({p(10, 0), p(24, 0), p(14, -60), p(6, -112), p(-8, -110), p(2, -58)}, body);  // front leg
  c.rect(x - 24, feet - 6, x - 4, feet, body);                                            // boots
  c.rect(x + 8, feet - 6, x + 32, feet, body);
  c.polygon({p(-22, -108), p(18, -108), p(22, -196), p(-20, -200)}, body);    // torso
  c.polygon({p(-46, -118), p(-20, -112), p(-20, -196), p(-42, -190)}, body);  // pack
  c.polygon({p(-40, -196), p(-18, -200), p(-18, -210), p(-38, -206)}, body);  // bedroll
  c.rect(x - 8, feet - 212, x + 8, feet - 196, body);                         // neck
  c.disc(x + 2, feet - 226, 17, body);                                        // head
  c.polygon({p(-18, -226), p(-14, -244), p(4, -252), p(20, -244), p(24, -228), p(30, -224), p(-20, -222)},
            body);  // helmet and brim
  // Rifle across the chest, muzzle up and forward.
  c.line(p(-16, -124), p(62, -214), 5, body);
  c.line(p(60, -212), p(80, -236), 2.5f, body);
  c.polygon({p(10, -160), p(22, -168), p(30, -144), p(20, -138)}, body);     // magazine
  c.polygon({p(-30, -130), p(-14, -118), p(-6, -128), p(-22, -142)}, body);  // stock
  // Arms holding it.
  c.line(p(4, -192), p(24, -150), 8, body);
  c.line(p(24, -150), p(40, -176), 7, body);
  c.line(p(-6, -188), p(-4, -136), 8, body);
}

// The compound at dusk with the soldier on the dune: the start screen's picture without its
// name, and the hub's backdrop.
void duskCompound(PictureCanvas& c) {
  // Dusk sky: violet overhead to a hot, dusty horizon.
  c.bands(0, 250, 6, rgb(38, 36, 66), rgb(104, 70, 96));
  c.bands(250, 470, 6, rgb(150, 88, 96), rgb(238, 160, 102));
  // The sun low behind the compound, with a hazy halo.
  c.disc(470, 420, 150, rgb(255, 196, 120, 50));
  c.disc(470, 420, 110, rgb(255, 208, 130, 70));
  c.disc(470, 420, 78, rgb(255, 226, 160));
  // A sand floor under everything, so no gap shows below the ridge.
  c.rect(0, 460, 1280, 720, rgb(150, 92, 62));
  // Distant ridge and the far houses in the haze.
  c.polygon({{0, 470},
             {0, 408},
             {130, 388},
             {260, 410},
             {380, 396},
             {560, 420},
             {760, 392},
             {940, 404},
             {1100, 384},
             {1280, 402},
             {1280, 470}},
            rgb(168, 96, 92));
  for (const auto& [x, w, h] : std::vector<std::tuple<float, float, float>>{
           {60, 70, 46}, {150, 52, 34}, {600, 60, 40}, {700, 90, 30}, {1010, 64, 44}, {1150, 80, 36}})
    house(c, x, 470, w, h, rgb(150, 84, 84), rgb(132, 72, 76));
  // The compound: a wall with a gate, houses behind it, a domed hall and a watchtower.
  const dl::Color face = rgb(92, 50, 52), side = rgb(74, 40, 46), lit = rgb(255, 196, 96);
  house(c, 250, 480, 120, 96, face, side);
  house(c, 400, 480, 90, 70, face, side);
  house(c, 720, 480, 150, 110, face, side);
  house(c, 900, 480, 100, 80, face, side);
  // Domed hall.
  c.rect(520, 400, 660, 480, face);
  c.rect(556, 372, 624, 400, side);
  c.polygon({{548, 372}, {560, 338}, {590, 322}, {620, 338}, {632, 372}}, face);
  c.line({590, 322}, {590, 300}, 2.5f, face);
  // Watchtower with its lookout.
  c.rect(1010, 310, 1050, 480, face);
  c.polygon({{996, 310}, {1064, 310}, {1056, 282}, {1004, 282}}, side);
  c.rect(1000, 276, 1060, 282, face);
  c.polygon({{1000, 276}, {1030, 254}, {1060, 276}}, side);
  // Palms by the gate.
  for (const auto& [x, h] : std::vector<std::pair<float, float>>{{196, 150}, {680, 130}}) {
    c.polygon({{x - 5, 480}, {x + 5, 480}, {x + 12, 480 - h}, {x + 4, 480 - h}}, side);
    const dl::Vec2 top{x + 8, 480 - h};
    for (const dl::Vec2& tip : {dl::Vec2{-52, 20}, dl::Vec2{-40, -12}, dl::Vec2{-6, -30}, dl::Vec2{30, -18},
                                dl::Vec2{52, 16}, dl::Vec2{14, 30}})
      c.polygon({top, top + tip, top + dl::Vec2{tip.x * 0.6f, tip.y * 0.6f + 8}}, side);
  }
  // The wall, its crenels and the gate.
  c.rect(150, 450, 1130, 500, rgb(84, 46, 48));
  for (float x = 150; x < 1130; x += 40) c.rect(x, 440, x + 22, 452, rgb(84, 46, 48));
  c.rect(600, 456, 660, 500, rgb(44, 26, 30));
  c.polygon({{592, 456}, {630, 432}, {668, 456}}, rgb(84, 46, 48));
  // Lit windows: someone is home.
  windowRow(c, 264, 362, 408, lit);
  windowRow(c, 736, 862, 392, lit);
  windowRow(c, 914, 992, 416, lit);
  c.rect(1022, 290, 1038, 302, lit);
  // Dunes in two faceted rows, the near one dark under the loading bar.
  c.polygon({{0, 720},
             {0, 492},
             {180, 500},
             {340, 486},
             {520, 506},
             {720, 494},
             {860, 476},
             {1000, 500},
             {1280, 488},
             {1280, 720}},
            rgb(150, 92, 62));
  for (const auto& [a, b, t] :
       std::vector<std::tuple<float, float, float>>{{0, 340, 486}, {520, 860, 476}, {1000, 1280, 488}})
    c.polygon({{a, 540}, {(a + b) * 0.5f, t}, {b, 540}}, rgb(176, 110, 70));
  c.polygon({{0, 720},
             {0, 560},
             {220, 530},
             {460, 552},
             {700, 524},
             {860, 520},
             {1060, 540},
             {1280, 548},
             {1280, 720}},
            rgb(98, 58, 44));
  c.polygon({{860, 520}, {1060, 540}, {1280, 548}, {1280, 720}, {900, 720}}, rgb(82, 48, 38));
  c.polygon({{0, 720}, {0, 620}, {300, 600}, {640, 640}, {1000, 610}, {1280, 630}, {1280, 720}},
            rgb(70, 40, 34));
  // The soldier on the near crest, dark against the sky.
  soldier(c, 880, 524, rgb(28, 20, 24));
}

}  // namespace

DL_PICTURE("Screens/StartSplash", 1280, 720, [](PictureCanvas& c) {
  duskCompound(c);
  // The name: sand letters on a terracotta drop shadow with a dark outline.
  const char* kName = "DUSTLINE";
  const dl::Vec2 at{276, 120}, size{70, 104};
  const float gap = 24;
  word(c, kName, at + dl::Vec2{6, 8}, size, gap, 17, rgb(40, 22, 26));
  word(c, kName, at + dl::Vec2{6, 8}, size, gap, 12, rgb(182, 90, 58));
  word(c, kName, at, size, gap, 16, rgb(40, 22, 26));
  word(c, kName, at, size, gap, 11, rgb(244, 214, 160));
});

// The hub's backdrop when the host sends none: the same dusk without the name, which the hub
// writes itself over the sky; its buttons sit on the dune and the dark ground.
DL_PICTURE("Screens/Hub", 1280, 720, [](PictureCanvas& c) { duskCompound(c); });
