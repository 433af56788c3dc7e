#pragma once
// Where the game's read-only content lives. An installed tree and the build tree share one
// layout: the program sits one folder (or, in the build tree, two) below a share/dustline folder holding
// assets/ and generated/, so a tree found beside the program runs from any folder and after being moved.
#include <string>

namespace dl {

struct ContentDirs {
  std::string assets;     // scenes, templates, resources
  std::string generated;  // the built content (sounds, clips, meshes); empty when there is none
};

// The folder that holds the running program (empty when the system cannot say).
std::string executableDir();

// The asset folder is the first of: `assetOption` (--assets), `envAssets` (DUSTLINE_ASSETS),
// share/dustline/assets in the nearest of the program folder's first three ancestors, and
// "assets" in the working folder. The generated content is that share folder's generated/.
ContentDirs findContentDirs(const std::string& assetOption, const char* envAssets,
                            const std::string& programDir);

}  // namespace dl
