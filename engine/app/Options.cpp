/*
 * Turns the command line into an Options record, stopping at the first problem and returning its
 * message; nullopt means every argument was accepted. Arguments are handled left to right, so a
 * repeated option overwrites its earlier value, except --exec, which collects its files in order.
 * What was stored before an error stays in the record. Asking for help only sets a flag, which the
 * caller has to act on.
 */
#include "engine/app/Options.h"

#include <charconv>
#include <string_view>

namespace dl {
namespace {

// Succeeds only if the whole text is one number in T's range: "12x" stops at the x, so p is not
// end, and empty text is an error. from_chars skips no spaces and takes no plus sign, and for an
// unsigned T it rejects a minus too, so a seed of "-1" fails.
template <typename T>
bool parseNumber(std::string_view s, T& out) {
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// Written out by hand, so an option added to parseOptions needs its line here as well.
std::string optionsHelp() {
  return "usage: dustline [options]\n"
         "  --headless            no window; the game runs on a virtual clock as fast as it can\n"
         "  --demo                headless demo: run the start-up scenes and print what ran\n"
         "  --exec FILE           run a console script (may be repeated; headless reads stdin after)\n"
         "  --scene NAME          open this scene once the start-up scenes have run (e.g. scene01a)\n"
         "  --seed N              seed every random draw\n"
         "  --data-dir DIR        where the preference store and log live\n"
         "  --fresh-data          start with an empty preference store\n"
         "  --no-stdin            headless: stop when the scripts end instead of reading stdin\n"
         "  --lang en|zh          game language instead of the device locale\n"
         "  --assets DIR          asset folder (default: share/dustline/assets beside the program)\n"
         "  --font FILE           font for text (default: a CJK-capable system font)\n"
         "  --width W --height H  window size\n"
         "  --fullscreen          start fullscreen\n"
         "  --frame-ms MS         virtual frame length in headless runs (default 16.667)\n"
         "  --verbose             debug lines on the terminal too\n"
         "  --help                this text\n";
}

std::optional<std::string> parseOptions(int argc, const char* const* argv, Options& o) {
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      // Moving i here consumes the value, so the loop does not read it again as an option.
      return std::string_view(argv[++i]);
    };
    auto missing = [&](std::string_view name) {
      return std::string("option ") + std::string(name) + " needs a value";
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
      // A demo is a headless run, so --demo alone is enough.
      o.headless = true;
    } else if (a == "--fresh-data") {
      o.freshData = true;
    } else if (a == "--no-stdin") {
      o.noStdin = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later on the line still returns its error.
      o.help = true;
    } else if (a == "--exec" || a == "--data-dir" || a == "--lang" || a == "--assets" || a == "--font" ||
               a == "--seed" || a == "--width" || a == "--height" || a == "--frame-ms" || a == "--scene") {
      // Fetched once for the whole group, so each branch below can rely on a value being there.
      auto v = value(a);
      if (!v) return missing(a);
      if (a == "--exec") {
        o.exec.emplace_back(*v);
      } else if (a == "--scene") {
        // The name goes into a console command, so only plain scene names pass.
        const bool plain =
            !v->empty() && v->find_first_not_of(
                               "abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string_view::npos;
        if (!plain)
          return "option --scene takes a scene name (letters, digits, _ and -), not '" + std::string(*v) +
                 "'";
        o.scene = *v;
      } else if (a == "--data-dir") {
        o.dataDir = *v;
      } else if (a == "--assets") {
        o.assetDir = *v;
      } else if (a == "--font") {
        o.font = *v;
      } else if (a == "--lang") {
        if (*v != "en" && *v != "zh") return "option --lang takes en or zh, not '" + std::string(*v) + "'";
        o.lang = *v;
      } else if (a == "--seed") {
        std::uint64_t s;
        if (!parseNumber(*v, s)) return "option --seed takes a whole number, not '" + std::string(*v) + "'";
        o.seed = s;
      } else if (a == "--frame-ms") {
        double ms;
        if (!parseNumber(*v, ms) || ms <= 0 || ms > 1000)
          return "option --frame-ms takes milliseconds in (0, 1000], not '" + std::string(*v) + "'";
        // Stored in seconds: 20 ms becomes 0.02.
        o.frameSeconds = ms / 1000.0;
      } else {
        // Only --width and --height are left by now. An option added to the list above without a
        // branch of its own would end up here and be read as the window height.
        int n;
        // When parsing fails n has no value; the || stops before the range tests read it.
        if (!parseNumber(*v, n) || n < 64 || n > 16384)
          return "option " + std::string(a) + " takes pixels 64..16384, not '" + std::string(*v) + "'";
        (a == "--width" ? o.width : o.height) = n;
      }
    } else {
      return "unknown option '" + std::string(a) + "' (see --help)";
    }
  }
  return std::nullopt;
}

}  // namespace dl
