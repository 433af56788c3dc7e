/*
 * Loads WAV data from a file or from memory into 16-bit mono or stereo samples at AudioClip's
 * fixed rate. Both factories wrap their source in an SDL stream and leave the rest to decode(),
 * which loads, converts if needed and trims. Failure gives a null pointer, with the reason in the
 * error string if the caller passed one.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace dl {

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Takes ownership of `rw` (SDL closes it).
std::unique_ptr<AudioClip> decode(SDL_RWops* rw, std::string path, std::string* error) {
  // The factories pass on SDL's stream unchecked, so a file that cannot be opened is reported
  // here.
  if (!rw) {
    setError(error, SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &format, &data, &length)) {
    setError(error, SDL_GetError());
    return nullptr;
  }
  // Positional playback needs mono; anything wider than stereo is folded down to stereo.
  const int channels = format.channels == 1 ? 1 : 2;
  SDL_AudioCVT cvt{};
  // A negative result is an error, 0 means the data already has the target format, and a positive
  // one means SDL_ConvertAudio() must run.
  const int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                                      static_cast<Uint8>(channels), AudioClip::kSampleRate);
  if (built < 0) {
    setError(error, std::string("unsupported WAV format: ") + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  // There must be at least one whole frame, one sample for each channel: 2 * 16 / 8 = 4 bytes for
  // 16-bit stereo.
  if (length < static_cast<Uint32>(format.channels) * SDL_AUDIO_BITSIZE(format.format) / 8) {
    setError(error, "the WAV holds no samples");
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<std::int16_t> samples;
  if (built == 0) {
    samples.resize(length / sizeof(std::int16_t));
    std::memcpy(samples.data(), data, samples.size() * sizeof(std::int16_t));
  } else {
    cvt.len = static_cast<int>(length);
    // SDL converts in place and may need more room along the way than the source takes, so the
    // buffer is len_mult times as long. The finished part is len_cvt bytes.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      setError(error, std::string("WAV conversion failed: ") + SDL_GetError());
      SDL_FreeWAV(data);
      return nullptr;
    }
    samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
  }
  SDL_FreeWAV(data);
  // Drops a trailing partial frame, so that left and right stay paired: 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  if (samples.empty()) {
    setError(error, "the WAV holds no samples");
    return nullptr;
  }
  return std::make_unique<AudioClip>(std::move(path), channels, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string path, int channels, std::vector<std::int16_t> samples)
    : path_(std::move(path)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
  // Keeps the whole-frame rule for clips built directly from samples too.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::unique_ptr<AudioClip> AudioClip::fromWavFile(const std::string& file, std::string path,
                                                  std::string* error) {
  return decode(SDL_RWFromFile(file.c_str(), "rb"), std::move(path), error);
}

std::unique_ptr<AudioClip> AudioClip::fromWavBytes(const void* data, std::size_t size, std::string path,
                                                   std::string* error) {
  // SDL reads the caller's memory in place, so it must stay valid until this returns; the clip
  // keeps its own samples.
  return decode(SDL_RWFromConstMem(data, static_cast<int>(size)), std::move(path), error);
}

}  // namespace dl
