// picturegen: draws the economy's UI pictures (coins, stamina, wheels, bags ...) in code and
// writes them as PNGs, one per registered picture, plus a catalogue of what it wrote.
// Usage: picturegen --out DIR
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/picturegen/Picture.h"

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--out") out = argv[++i];
  if (out.empty()) {
    std::fprintf(stderr, "usage: picturegen --out DIR\n");
    return 2;
  }
  auto& all = picturegen::pictures();
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  std::string catalog;
  for (const auto& p : all) {
    picturegen::PictureCanvas canvas(p.width, p.height);
    p.draw(canvas);
    if (!dl::savePng(canvas.image(), out + "/" + p.name + ".png")) return 1;
    catalog += p.name + ".png\n";
  }
  std::ofstream(out + "/catalog.txt") << catalog;
  return 0;
}
