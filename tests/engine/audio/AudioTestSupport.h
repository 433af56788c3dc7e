#pragma once
// Shared by the audio tests: WAV files of any layout written by hand, and a world with
// resources in a temporary folder and an audio system on the null back-end.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "tests/support/TestSupport.h"

namespace dl::test {

struct WavLayout {
  int format = 1;  // 1 integer PCM, 3 float
  int bits = 16;
  int channels = 1;
  int rate = 44100;
};

// `interleaved` in -1..1, written in the layout's sample format.
inline std::string wavBytes(const WavLayout& l, const std::vector<double>& interleaved) {
  std::string data;
  auto put = [&data](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  for (double x : interleaved) {
    const double v = std::fmax(-1.0, std::fmin(1.0, x));
    if (l.format == 3) {
      const float f = static_cast<float>(v);
      std::uint32_t u;
      static_assert(sizeof u == sizeof f);
      std::memcpy(&u, &f, 4);
      put(u, 4);
    } else if (l.bits == 8) {
      put(static_cast<std::uint32_t>(std::lround(v * 127.0) + 128), 1);  // 8-bit WAV is unsigned
    } else {
      const double full = std::ldexp(1.0, l.bits - 1) - 1.0;
      put(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(v * full))), l.bits / 8);
    }
  }
  std::string out;
  auto tag = [&out](const char* t) { out.append(t, 4); };
  auto num = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto blockAlign = static_cast<std::uint32_t>(l.channels * l.bits / 8);
  tag("RIFF");
  num(static_cast<std::uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  num(16, 4);
  num(static_cast<std::uint32_t>(l.format), 2);
  num(static_cast<std::uint32_t>(l.channels), 2);
  num(static_cast<std::uint32_t>(l.rate), 4);
  num(static_cast<std::uint32_t>(l.rate) * blockAlign, 4);
  num(blockAlign, 2);
  num(static_cast<std::uint32_t>(l.bits), 2);
  tag("data");
  num(static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

// A sine on the first channel, silence on the others.
inline std::vector<double> toneSamples(const WavLayout& l, double seconds, double freq, double amplitude) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * l.rate));
  std::vector<double> s(frames * static_cast<std::size_t>(l.channels), 0.0);
  for (std::size_t i = 0; i < frames; ++i)
    s[i * static_cast<std::size_t>(l.channels)] =
        amplitude * std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / l.rate);
  return s;
}

// A world whose resources live in a temporary folder, with an audio system on the null back-end.
class AudioWorld {
 public:
  explicit AudioWorld(bool mixes = true, int voices = 32) {
    AudioConfig config;
    config.voices = voices;
    config.nullMixes = mixes;
    audio = AudioSystem::create(world, AudioBackend::Null, config);
  }

  // A mono 440 Hz tone at half scale, as resources/<path>.wav.
  void writeTone(const std::string& path, double seconds, double amplitude = 0.5) {
    const WavLayout l;
    writeFile(dir.file("resources/" + path + ".wav"), wavBytes(l, toneSamples(l, seconds, 440.0, amplitude)));
  }

  // An active object holding a source whose clip is `clip` (not started: playOnAwake is off).
  AudioSource& makeSource(const std::string& clip, const Vec3& position = Vec3(0.0f)) {
    SceneObject& o = world.createObject("speaker" + std::to_string(++made_));
    o.setActive(false);
    o.transform().setPosition(position);
    AudioSource& s = o.addComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = clip;
    o.setActive(true);
    return s;
  }

  void run(double seconds, double step = 0.1) {
    for (double t = 0.0; t < seconds - 1e-9; t += step) world.tick(step);
  }

  // Destruction runs bottom-up: the audio system goes before the resources and the world.
  World world;
  TempDir dir;
  Resources resources{world, dir.path().string()};
  std::unique_ptr<AudioSystem> audio;

 private:
  int made_ = 0;
};

}  // namespace dl::test
