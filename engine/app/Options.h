#pragma once
// Command-line options of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dl {

struct Options {
  bool headless = false;
  bool demo = false;              // headless demo match (what scripts/play runs without a display)
  std::vector<std::string> exec;  // console scripts, run in order
  std::string scene;              // opened once the start-up scenes have run
  std::optional<std::uint64_t> seed;
  std::string dataDir;     // empty: the XDG data directory
  bool freshData = false;  // start from an empty preference store
  bool noStdin = false;    // headless scripts end with their file (no commands from stdin)
  std::string lang;        // "en" or "zh"; empty: the device locale
  std::string assetDir;    // empty: DUSTLINE_ASSETS, else the one beside the program
  std::string font;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  double frameSeconds = 1.0 / 60.0;  // virtual frame length of headless runs
  bool verbose = false;
  bool help = false;
};

// Parses argv; returns an error message for unknown or malformed options.
std::optional<std::string> parseOptions(int argc, const char* const* argv, Options& out);
std::string optionsHelp();

}  // namespace dl
