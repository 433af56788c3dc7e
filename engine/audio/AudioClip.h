#pragma once
// A decoded sound: 16-bit PCM at 44.1 kHz, mono or stereo, named by its resource path.
// Clips are decoded once and shared by every source that plays them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dl {

class AudioSystem;

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Interleaved samples at kSampleRate; channels is 1 or 2 (anything else is read as mono).
  AudioClip(std::string path, int channels, std::vector<std::int16_t> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Decodes any WAV that SDL reads (PCM 8/16/24/32-bit, float, ADPCM) and converts it.
  // nullptr and the reason in `error` when the data is not a usable WAV.
  static std::unique_ptr<AudioClip> fromWavFile(const std::string& file, std::string path,
                                                std::string* error = nullptr);
  static std::unique_ptr<AudioClip> fromWavBytes(const void* data, std::size_t size, std::string path,
                                                 std::string* error = nullptr);

  const std::string& path() const { return path_; }
  int channels() const { return channels_; }
  int sampleRate() const { return kSampleRate; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds at normal pitch.
  float length() const { return static_cast<float>(frames()) / kSampleRate; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  friend class AudioSystem;
  std::string path_;
  int channels_ = 1;
  std::vector<std::int16_t> samples_;
  // Set when an audio system takes the clip in: its mixer buffer, and which system owns it.
  const AudioSystem* system_ = nullptr;
  int buffer_ = 0;
};

}  // namespace dl
