// The sound generator: the same seed gives the same bytes, every sound the game asks for is
// written, decodes and holds a usable signal, and the music loops without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Wav.h"

namespace dl {
namespace {

using soundgen::catalogue;
using soundgen::SoundRecipe;

// Rendering twice with seed 7 catches generator state that leaks from one call into the next. The
// comparison with seed 8 makes a recipe fail if it takes nothing from the seed.
TEST(SoundGen, SameSeedGivesTheSameBytesAndAnotherSeedOtherBytes) {
  for (const SoundRecipe& r : catalogue()) {
    SCOPED_TRACE(r.name);
    const auto first = soundgen::renderWav(r, 7);
    EXPECT_EQ(first, soundgen::renderWav(r, 7));
    EXPECT_NE(first, soundgen::renderWav(r, 8));
  }
}

TEST(SoundGen, VariantsOfOneKindDiffer) {
  // Both are rendered with the same seed, so a difference has to come from the recipes and not
  // from the random stream.
  const auto* a = soundgen::findRecipe("Footstep1");
  const auto* b = soundgen::findRecipe("Footstep2");
  ASSERT_TRUE(a && b);
  EXPECT_NE(soundgen::renderWav(*a, 1), soundgen::renderWav(*b, 1));
}

TEST(SoundGen, NamesAreUniqueAndDescribed) {
  std::set<std::string> names;
  for (const SoundRecipe& r : catalogue()) {
    // insert().second is false when the name is already in the set, which is how a duplicate shows
    // up.
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
    EXPECT_NE(std::string(r.purpose), "");
  }
  for (const char* asked : {"Button", "Win", "Lost", "FDBtn"}) EXPECT_TRUE(names.count(asked)) << asked;
}

TEST(SoundGen, EverySoundIsAFiniteUnclippedAudibleSignal) {
  for (const SoundRecipe& r : catalogue()) {
    SCOPED_TRACE(r.name);
    const soundgen::Wave w = soundgen::synthesize(r, 1);
    ASSERT_GT(w.frames(), 0u);
    float peak = 0.0f;
    bool finite = true;
    for (float v : w.samples) {
      // Finiteness needs its own flag: for a NaN sample std::max(peak, NaN) compares false and
      // keeps the old peak, so the peak checks alone would let it through.
      finite &= std::isfinite(v);
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f) << "normalised to a useful level";
  }
}

TEST(SoundGen, WavBytesDecodeToTheSameSamples) {
  const soundgen::Wave w = soundgen::synthesize(*soundgen::findRecipe("Pistol"), 1);
  const auto bytes = soundgen::encodeWav(w);
  auto clip = AudioClip::fromWavBytes(bytes.data(), bytes.size(), "Sounds/Pistol");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frames(), w.frames());
  // Samples are scaled by 32767 and rounded, so 0.5 gives 16383.5 and is stored as 16384. Here i
  // serves as both frame and sample index, which holds because this sound is mono.
  for (std::size_t i = 0; i < w.frames(); i += 97)
    ASSERT_EQ(clip->samples()[i], static_cast<std::int16_t>(std::lround(w.samples[i] * 32767.0))) << i;
}

TEST(SoundGen, EveryListedFileIsWrittenAndLoadsThroughResources) {
  test::AudioWorld env(false);
  test::TempDir out;
  std::string error;
  ASSERT_TRUE(soundgen::generateAll(out.path().string(), 1, &error)) << error;
  // The output folder becomes a resource folder, so a clip path under Sounds/ resolves to the .wav
  // that generateAll just wrote.
  env.resources.addResourceFolder(out.path().string());
  for (const SoundRecipe& r : catalogue()) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / "Sounds" / (std::string(r.name) + ".wav")));
    const AudioClip* clip = env.audio->loadClip(std::string("Sounds/") + r.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.05f);
    EXPECT_LT(clip->length(), 16.5f);
    EXPECT_EQ(clip->channels(), std::string(r.name) == "MenuMusic" ? 2 : 1)
        << "effects are mono so they can be placed in space";
  }
}

TEST(SoundGen, MenuMusicLoopsWithoutASeam) {
  const soundgen::Wave w = soundgen::synthesize(*soundgen::findRecipe("MenuMusic"), 1);
  ASSERT_EQ(w.channels, 2);
  const double seconds = static_cast<double>(w.frames()) / soundgen::kRate;
  EXPECT_GE(seconds, 8.0);
  EXPECT_LE(seconds, 16.0);
  for (int c = 0; c < 2; ++c) {
    // The jump from the last sample back to the first is no bigger than a usual step.
    double steps = 0.0;
    // Stereo samples are interleaved, so frame i of channel c sits at 2 * i + c. Starting at 1
    // gives frames() - 1 steps, the divisor below.
    for (std::size_t i = 1; i < w.frames(); ++i)
      steps += std::fabs(w.samples[2 * i + c] - w.samples[2 * (i - 1) + c]);
    const double usual = steps / static_cast<double>(w.frames() - 1);
    const double seam = std::fabs(w.samples[c] - w.samples[2 * (w.frames() - 1) + c]);
    // With a mean step of 0.01, a wrap of 0.03 passes and one of 0.05 fails.
    EXPECT_LT(seam, 4.0 * usual) << "channel " << c;
  }
}

TEST(SoundGen, DocsListEverySound) {
  std::ifstream in(std::string(DUSTLINE_ASSET_DIR) + "/../docs/sounds.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  // The closing backtick is part of the search, so an entry for a longer name that starts the same
  // way doesn't count.
  for (const SoundRecipe& r : catalogue())
    EXPECT_NE(text.str().find(std::string("`Sounds/") + r.name + "`"), std::string::npos) << r.name;
}

}  // namespace
}  // namespace dl
