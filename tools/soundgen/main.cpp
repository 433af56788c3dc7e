// soundgen: writes every game sound as a WAV file.
//   soundgen --out <folder> [--seed N] [--expect Name...]   writes <folder>/Sounds/<Name>.wav
//   soundgen --list                                          prints name and purpose
// --expect lets the build fail when its list of outputs and the catalogue disagree.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/soundgen/Catalogue.h"

namespace {

// Returns 2 for a bad command line, while main returns 1 when the name check or the generation
// fails.
int usage() {
  std::fprintf(stderr, "usage: soundgen --out <folder> [--seed N] [--expect Name...] | --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dl::soundgen;
  std::string out;
  std::uint64_t seed = 1;
  bool list = false;
  // True while bare arguments are being collected as expected names. --expect turns it on, and a
  // following --out or --seed turns it off, after which a bare argument is a usage error.
  bool checkNames = false;
  std::set<std::string> expected;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
      checkNames = false;
    } else if (arg == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      seed = std::strtoull(argv[++i], &end, 10);
      // strtoull stops at the first character it can't use, so anything left over, as in "12x",
      // rejects the seed.
      if (!end || *end) return usage();
      checkNames = false;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--expect") {
      checkNames = true;
    } else if (checkNames) {
      expected.insert(arg);
    } else {
      return usage();
    }
  }
  // Listing wins over generation and needs no --out.
  if (list) {
    for (const SoundRecipe& r : catalogue()) std::printf("%-14s %s\n", r.name, r.purpose);
    return 0;
  }
  if (out.empty()) return usage();
  // Runs before anything is generated, so a mismatch leaves the output folder untouched. The sets
  // are compared in both directions and every difference is printed before exiting, so one run
  // shows all the names to correct.
  if (!expected.empty()) {
    std::set<std::string> actual;
    for (const SoundRecipe& r : catalogue()) actual.insert(r.name);
    bool same = true;
    for (const std::string& n : expected)
      if (!actual.count(n)) {
        std::fprintf(stderr, "soundgen: the build expects '%s', which the catalogue lacks\n", n.c_str());
        same = false;
      }
    for (const std::string& n : actual)
      if (!expected.count(n)) {
        std::fprintf(stderr, "soundgen: '%s' is missing from the build's list of sounds\n", n.c_str());
        same = false;
      }
    if (!same) return 1;
  }
  std::string error;
  if (!generateAll(out, seed, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
