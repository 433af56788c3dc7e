// riggen: writes the rig templates and their clip sets.
//   riggen --out DIR                 every file under DIR (templates/Rigs/..., resources/Anims/...)
//   riggen --out DIR --only anims    just the clip sets (the build regenerates these)
//   riggen --docs                    the clip table of docs/rigs.md on stdout
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Clips.h"
#include "Rigs.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: riggen --out DIR [--only anims|templates] | --docs\n");
  return 2;
}

void printTable(const char* set, const std::vector<riggen::ClipDef>& clips) {
  std::printf("\n### %s\n\n| Clip | Length (s) | Wrap | What it does |\n| --- | --- | --- | --- |\n", set);
  for (const auto& c : clips)
    std::printf("| `%s` | %g | %s | %s |\n", c.name.c_str(), riggen::rounded(c.length),
                riggen::wrapName(c.wrap), c.summary.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, only;
  bool docs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      outDir = argv[++i];
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (a == "--docs")
      docs = true;
    else
      return usage();
  }
  if (docs) {
    printTable("Anims/Soldier, Anims/Terrorist", riggen::infantryClips(false));
    printTable("Anims/Zombie", riggen::zombieClips());
    printTable("Anims/Boss", riggen::bossClips());
    printTable("Anims/WeaponArms", riggen::weaponArmsClips());
    printTable("Anims/WeaponHolder", riggen::weaponHolderClips());
    return 0;
  }
  if (outDir.empty()) return usage();
  for (const auto& file : riggen::allOutputs()) {
    const bool isAnim = file.path.rfind("resources/", 0) == 0;
    if ((only == "anims" && !isAnim) || (only == "templates" && isAnim)) continue;
    const std::filesystem::path path = std::filesystem::path(outDir) / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f << file.text;
    if (!f) {
      std::fprintf(stderr, "riggen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
