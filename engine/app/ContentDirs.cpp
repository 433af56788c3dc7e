/*
 * Finds the program through /proc, climbs from its folder to a share/dustline that has assets/,
 * and picks the asset folder by precedence. The generated folder is chosen separately, so naming
 * other assets leaves it unchanged. Filesystem errors go into error codes and count as "not
 * found".
 */
#include "engine/app/ContentDirs.h"

#include <filesystem>
#include <system_error>

namespace dl {

namespace fs = std::filesystem;

std::string executableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return self.parent_path().string();
}

namespace {

// The nearest share/dustline above the program: one level up when installed (bin/), one or two
// in the build tree (apps/, bench/, tests/screenshot/).
fs::path findShare(const std::string& programDir) {
  if (programDir.empty()) return {};
  std::error_code ec;
  fs::path dir = fs::path(programDir);
  // The climb starts at the parent: from /opt/game/bin the first try is /opt/game/share/dustline.
  // It ends after three folders or at the root.
  for (int up = 0; up < 3 && dir.has_parent_path() && dir != dir.root_path(); ++up) {
    dir = dir.parent_path();
    fs::path share = dir / "share" / "dustline";
    if (fs::is_directory(share / "assets", ec)) return share;
  }
  return {};
}

}  // namespace

ContentDirs findContentDirs(const std::string& assetOption, const char* envAssets,
                            const std::string& programDir) {
  ContentDirs dirs;
  std::error_code ec;
  const fs::path share = findShare(programDir);
  if (!share.empty() && fs::is_directory(share / "generated", ec))
    dirs.generated = (share / "generated").string();
  if (!assetOption.empty())
    dirs.assets = assetOption;
  else if (envAssets && *envAssets)
    dirs.assets = envAssets;
  else if (!share.empty() && fs::is_directory(share / "assets", ec))
    dirs.assets = (share / "assets").string();
  else
    dirs.assets = "assets";
  return dirs;
}

}  // namespace dl
