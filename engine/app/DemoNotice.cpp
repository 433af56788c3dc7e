/*
 * Builds the demo's closing hint and works out the command it names. A missing display is reported
 * before a window error, and with neither only the command is printed. playCommandFor() climbs
 * from the program's folder to find scripts/play.
 */
#include "engine/app/DemoNotice.h"

#include <filesystem>

namespace dl {

namespace {

bool set(const char* v) {
  return v && *v;
}

}  // namespace

std::string demoNotice(const DemoSurroundings& s) {
  const std::string play = s.playCommand.empty() ? "scripts/play" : s.playCommand;
  if (!set(s.display) && !set(s.waylandDisplay))
    return "demo: no display found (DISPLAY and WAYLAND_DISPLAY are unset), so this ran headless\n"
           "demo: to play in a window, run under a display: " +
           play + "\n";
  if (!s.windowError.empty())
    return "demo: the window did not open (" + s.windowError + "), so this ran headless\n" +
           "demo: to play in a window, run under a working display: " + play + "\n";
  return "demo: to play in a window: " + play + "\n";
}

std::string playCommandFor(const std::string& programDir) {
  namespace fs = std::filesystem;
  if (programDir.empty()) return "scripts/play";
  std::error_code ec;
  // build/<preset>/apps/dustline: the source tree is three folders up.
  fs::path at = fs::path(programDir);
  // Four tries cover build/<preset>/apps itself, the preset folder, build and the source tree.
  for (int up = 0; up < 4 && !at.empty(); ++up, at = at.parent_path()) {
    if (fs::is_regular_file(at / "scripts" / "play", ec)) {
      const fs::path rel = fs::relative(at / "scripts" / "play", fs::current_path(ec), ec);
      // The path is shown relative to the working folder, or in full when that cannot be worked
      // out.
      return ec || rel.empty() ? (at / "scripts" / "play").string() : rel.string();
    }
    if (at == at.parent_path()) break;
  }
  return (fs::path(programDir) / "dustline").string();
}

}  // namespace dl
