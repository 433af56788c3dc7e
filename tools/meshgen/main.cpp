// meshgen: writes the catalog meshes as .mesh files for the game's resources.
//   meshgen --out DIR [NAME...]   every catalog mesh (or the named ones) into DIR/<name>.mesh
//   meshgen --list                the catalog names, one a line
// DIR/catalog.txt lists what was written, one name a line (the build's stamp).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/MeshCatalog.h"
#include "engine/render/MeshFile.h"

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0) {
      for (const std::string& n : dl::catalogMeshNames()) std::printf("%s\n", n.c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "meshgen: unknown option %s\nusage: meshgen --out DIR [NAME...] | --list\n",
                   argv[i]);
      return 2;
    } else {
      names.emplace_back(argv[i]);
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: meshgen --out DIR [NAME...] | --list\n");
    return 2;
  }
  if (names.empty()) names = dl::catalogMeshNames();
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::ofstream index(out + "/catalog.txt", std::ios::trunc);
  for (const std::string& name : names) {
    const auto mesh = dl::buildCatalogMesh(name);
    if (!mesh) {
      std::fprintf(stderr, "meshgen: '%s' is not a catalog mesh\n", name.c_str());
      return 1;
    }
    const std::string file = out + "/" + name + ".mesh";
    if (!dl::writeMeshFile(file, *mesh)) {
      std::fprintf(stderr, "meshgen: cannot write %s\n", file.c_str());
      return 1;
    }
    index << name << '\n';
  }
  return index ? 0 : 1;
}
