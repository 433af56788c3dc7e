// picturegen: draws the game's UI pictures (coins, wheels, bags, guns, the start and loading
// screens ...) in code and writes them as PNGs, one per registered picture, plus a list of what
// it wrote. A picture named "Economy/Coin" is written to DIR/Economy/Coin.png.
// Usage: picturegen --out DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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
    const std::filesystem::path file = std::filesystem::path(out) / (p.name + ".png");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!dl::savePng(canvas.image(), file.string())) {
      std::fprintf(stderr, "picturegen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    catalog += p.name + ".png\n";
  }
  // Written last: it stands for the whole set in the build.
  std::ofstream(out + "/pictures.txt") << catalog;
  return 0;
}
