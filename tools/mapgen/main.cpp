// mapgen: writes map scenes from their descriptions.
//   mapgen --out DIR MAP.json...            DIR/<map name>.json for each description
//   mapgen --out DIR --geometry-only MAP...  the same without template instances and extras
//   mapgen --plan MAP.json                   the map's top view on stdout
//   mapgen --pictures DIR MAP.json...        DIR/<map name>.png: the top view as a picture
// Refresh the committed scenes with: mapgen --out assets/scenes assets/maps/*.json
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "PlanPicture.h"

namespace {

// The exit code 2 marks a bad command line, apart from status 1, which means that at least one map
// failed.
int usage() {
  std::fprintf(stderr,
               "usage: mapgen --out DIR [--geometry-only] MAP.json... | mapgen --plan MAP.json | mapgen "
               "--pictures DIR MAP.json...\n");
  return 2;
}

// Leaves `text` untouched when the file cannot be opened; an empty file still counts as read.
bool readFile(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  text = s.str();
  return true;
}

// "assets/maps/scene01a.json" is described to readers as it is named in the repository.
std::string shownPath(const std::filesystem::path& path) {
  // Keeps at most the last two directories and the file name, so an absolute and a relative path
  // to the same map give the same text. A bare "a.json" has empty parents and stays "a.json".
  const std::filesystem::path parent = path.parent_path();
  return (parent.parent_path().filename() / parent.filename() / path.filename()).generic_string();
}

// A map that fails is reported and skipped, so the others are still drawn; one failure is enough
// to make the result 1.
int writePictures(const std::string& dir, const std::vector<std::string>& maps) {
  int status = 0;
  for (const std::string& file : maps) {
    std::string text;
    if (!readFile(file, text)) {
      std::fprintf(stderr, "%s: cannot read the file\n", file.c_str());
      status = 1;
      continue;
    }
    const mapgen::Generated g = mapgen::generatePlan(text);
    if (g.error) {
      std::fprintf(stderr, "%s\n", g.error->text(file).c_str());
      status = 1;
      continue;
    }
    mapgen::PlanPictureStyle style;
    // The picture is drawn from the plan text in `g.scene`, so the palette is read separately,
    // from the description itself.
    style.palette = mapgen::descriptionPalette(text);
    const dl::RgbaImage picture = mapgen::planPicture(g.scene, style);
    const std::filesystem::path target =
        std::filesystem::path(dir) / (std::filesystem::path(file).stem().string() + ".png");
    if (picture.empty() || !dl::savePng(picture, target.string())) {
      std::fprintf(stderr, "mapgen: cannot write %s\n", target.string().c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  std::string pictureDir;
  bool plan = false;
  mapgen::WriteOptions options;
  std::vector<std::string> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that lacks its value as the last argument fails this test, falls through to the
    // '-' branch and ends in the usage message.
    if (a == "--out" && i + 1 < argc)
      outDir = argv[++i];
    else if (a == "--geometry-only")
      options.geometryOnly = true;
    else if (a == "--pictures" && i + 1 < argc)
      pictureDir = argv[++i];
    else if (a == "--plan")
      plan = true;
    else if (!a.empty() && a[0] == '-')
      return usage();
    else
      maps.push_back(a);
  }
  if (!pictureDir.empty())
    return (maps.empty() || plan || !outDir.empty()) ? usage() : writePictures(pictureDir, maps);
  // The middle test is true when --plan and --out are both given or both absent, so exactly one
  // must be chosen. A plan takes a single map because its text goes to stdout unlabelled.
  if (maps.empty() || (plan == !outDir.empty()) || (plan && maps.size() != 1)) return usage();

  int status = 0;
  for (const std::string& file : maps) {
    std::string text;
    if (!readFile(file, text)) {
      std::fprintf(stderr, "%s: cannot read the file\n", file.c_str());
      status = 1;
      continue;
    }
    const std::filesystem::path path(file);
    // `options` is shared by all the maps, so the path has to be set again before each scene is
    // generated.
    options.descriptionPath = shownPath(path);
    const mapgen::Generated g = plan ? mapgen::generatePlan(text) : mapgen::generateScene(text, options);
    if (g.error) {
      std::fprintf(stderr, "%s\n", g.error->text(file).c_str());
      status = 1;
      continue;
    }
    if (plan) {
      std::fputs(g.scene.c_str(), stdout);
      continue;
    }
    const std::filesystem::path target = std::filesystem::path(outDir) / path.filename();
    // The error code keeps a failure from throwing; a directory that could not be made shows up
    // below as a failed write.
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary);
    out << g.scene;
    // Closing flushes the buffered text, so the check after it catches a late write error as well
    // as a file that never opened.
    out.close();
    if (!out) {
      std::fprintf(stderr, "mapgen: cannot write %s\n", target.string().c_str());
      status = 1;
    }
  }
  return status;
}
