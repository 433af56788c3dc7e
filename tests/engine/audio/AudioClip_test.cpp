// WAV decoding: every layout SDL reads comes out as 16-bit PCM at 44.1 kHz with its length,
// pitch, level and channel order kept; data that is not a WAV gives no clip and a reason.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/audio/AudioTestSupport.h"

namespace dl {
namespace {

using test::WavLayout;

// Builds WAV bytes in memory from a layout and a list of samples, decodes them into a clip, and
// measures the resulting 16-bit samples. Tones are judged by length, peak and zero crossings,
// because resampling changes the single values; a file already in the target format is compared
// sample by sample. Input that cannot become a clip must give a null result together with an error
// text.
template <typename T>
std::string nameOf(const ::testing::TestParamInfo<T>& p) {
  return p.param.name;
}

// The layout lists format code, bits per sample, channels and sample rate; in WAV, code 1 is
// integer PCM and 3 is floating point. The expected channel count differs from the source for six
// channels, which come out as two.
struct Layout {
  const char* name;
  WavLayout wav;
  int expectChannels;
};

class WavDecoding : public ::testing::TestWithParam<Layout> {};

// Peak of one channel and the tone's frequency measured from its rising zero crossings.
struct ChannelStats {
  float peak = 0.0f;
  double frequency = 0.0;
};
ChannelStats stats(const AudioClip& clip, int channel) {
  ChannelStats s;
  const auto& pcm = clip.samples();
  const std::size_t stride = static_cast<std::size_t>(clip.channels());
  int rising = 0;
  float prev = 0.0f;
  // Samples of the channels alternate, so starting at the channel's index and stepping by the
  // channel count stays on one channel.
  for (std::size_t i = static_cast<std::size_t>(channel); i < pcm.size(); i += stride) {
    const float v = pcm[i] / 32768.0f;
    s.peak = std::max(s.peak, std::fabs(v));
    // A rise counts when the value goes from below zero to zero or above. The tone's start from
    // zero is not counted, so half a second at 441 Hz gives about 220 rises, or 440 Hz, well
    // within the tolerance of 6.
    if (prev < 0.0f && v >= 0.0f) ++rising;
    prev = v;
  }
  s.frequency = rising / clip.length();
  return s;
}

TEST_P(WavDecoding, ComesOutAs16BitAt44kWithLengthPitchLevelAndChannelsKept) {
  const Layout& l = GetParam();
  const double seconds = 0.5;
  const std::string bytes = test::wavBytes(l.wav, test::toneSamples(l.wav, seconds, 441.0, 0.5));
  std::string error;
  auto clip = AudioClip::fromWavBytes(bytes.data(), bytes.size(), "Sounds/Tone", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->path(), "Sounds/Tone");
  EXPECT_EQ(clip->sampleRate(), 44100);
  EXPECT_EQ(clip->channels(), l.expectChannels);
  EXPECT_NEAR(clip->length(), seconds, 0.005) << "resampling keeps the duration";
  const ChannelStats first = stats(*clip, 0);
  EXPECT_NEAR(first.frequency, 441.0, 6.0) << "resampling keeps the pitch";
  if (l.wav.channels > 2) return;  // a down-mix spreads each channel at its own weight
  EXPECT_NEAR(first.peak, 0.5f, 0.04f) << "conversion keeps the level";
  if (l.expectChannels == 2) {
    // The tone is on the first channel alone, so sound here would mean that channels were swapped
    // or mixed.
    EXPECT_LT(stats(*clip, 1).peak, 0.02f) << "the silent right channel stays right and silent";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WavDecoding,
                         ::testing::Values(Layout{"Pcm8Mono22k", {1, 8, 1, 22050}, 1},
                                           Layout{"Pcm16Mono44k", {1, 16, 1, 44100}, 1},
                                           Layout{"Pcm16Stereo48k", {1, 16, 2, 48000}, 2},
                                           Layout{"Pcm24Mono96k", {1, 24, 1, 96000}, 1},
                                           Layout{"Pcm32Mono44k", {1, 32, 1, 44100}, 1},
                                           Layout{"FloatMono44k", {3, 32, 1, 44100}, 1},
                                           Layout{"FloatStereo32k", {3, 32, 2, 32000}, 2},
                                           Layout{"Pcm16SixChannels", {1, 16, 6, 44100}, 2}),
                         nameOf<Layout>);

TEST(WavDecoding, SixteenBitMonoAt44kIsTakenBitForBit) {
  const WavLayout l;
  const std::vector<double> ramp = {0.0, 0.25, -0.25, 0.5, -1.0, 1.0};
  const std::string bytes = test::wavBytes(l, ramp);
  auto clip = AudioClip::fromWavBytes(bytes.data(), bytes.size(), "Sounds/Ramp");
  ASSERT_TRUE(clip);
  // The samples are scaled by 32767 and rounded: 0.25 gives 8191.75 and so 8192, and -1.0 gives
  // -32767, not -32768. The decoder must hand these values on unchanged.
  const std::vector<std::int16_t> expected = {0, 8192, -8192, 16384, -32767, 32767};
  EXPECT_EQ(clip->samples(), expected);
}

// The bytes are a std::string and are passed on with their size, so zero bytes inside a header do
// not cut them short.
struct Broken {
  const char* name;
  std::string bytes;
};

class BrokenWav : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenWav, GivesNoClipAndSaysWhy) {
  const std::string& bytes = GetParam().bytes;
  std::string error;
  EXPECT_FALSE(AudioClip::fromWavBytes(bytes.data(), bytes.size(), "Sounds/Bad", &error));
  EXPECT_FALSE(error.empty());
}

// A header in good order with no samples after it, so the decoder must refuse it for being empty
// and not for its format.
std::string withoutData() {
  return test::wavBytes(WavLayout{}, {});
}

INSTANTIATE_TEST_SUITE_P(Inputs, BrokenWav,
                         ::testing::Values(Broken{"Empty", ""}, Broken{"RiffOnly", "RIFF"},
                                           Broken{"Text", "this is not a sound file at all, just words"},
                                           Broken{"NoSamples", withoutData()}),
                         nameOf<Broken>);

// The folder is new and empty, so opening the file must fail, and that failure has to reach the
// caller through the same error text as bad data.
TEST(WavDecoding, MissingFileGivesNoClipAndSaysWhy) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(AudioClip::fromWavFile(dir.file("nope.wav"), "Sounds/Nope", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace dl
