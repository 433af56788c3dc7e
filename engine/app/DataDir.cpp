/*
 * Settles on one candidate folder before touching the disk, so a folder that cannot be created is
 * reported as an error and the next candidate is not tried.
 */
#include "engine/app/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace dl {

std::optional<std::string> resolveDataDir(const std::string& override, std::string& error) {
  namespace fs = std::filesystem;
  fs::path dir;
  // A relative or empty XDG_DATA_HOME counts as unset, and so does an empty HOME.
  if (!override.empty()) {
    dir = override;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    dir = fs::path(xdg) / "dustline";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "dustline";
  } else {
    error = "neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  return dir.string();
}

}  // namespace dl
