#pragma once
// Every sound the game asks for, by the name it asks with ("Sounds/<name>"), and how to make
// it. The list here is the source of truth; the build checks its own list against it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace dl::soundgen {

struct SoundRecipe {
  const char* name;     // file stem: "Pistol" -> Sounds/Pistol.wav
  const char* purpose;  // one line for the docs
  Wave (*make)(Rng& rng);
};

const std::vector<SoundRecipe>& catalogue();
const SoundRecipe* findRecipe(std::string_view name);

// Each sound draws from its own stream, seeded by the run's seed and its name, so adding a
// sound leaves the others unchanged.
Wave synthesize(const SoundRecipe& recipe, std::uint64_t seed);
std::vector<std::uint8_t> renderWav(const SoundRecipe& recipe, std::uint64_t seed);

// Writes <outDir>/Sounds/<name>.wav for every sound; false with the reason on failure.
bool generateAll(const std::string& outDir, std::uint64_t seed, std::string* error);

}  // namespace dl::soundgen
