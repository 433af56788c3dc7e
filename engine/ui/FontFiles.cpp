/*
 * Checks a fixed list of font paths from top to bottom and returns the first that is a regular
 * file, so the list's order is its order of preference.
 */
#include "engine/ui/FontFiles.h"

#include <filesystem>

namespace dl {

const std::vector<std::string>& knownFontFiles() {
  static const std::vector<std::string> files{
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
      "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
  };
  return files;
}

std::string findFontFile() {
  for (const std::string& f : knownFontFiles()) {
    // Passing an error code makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return {};
}

}  // namespace dl
