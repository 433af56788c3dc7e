#pragma once
// 16-bit PCM WAV files at the generator's sample rate.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace dl::soundgen {

// The whole file: a 44-byte RIFF header and the samples, rounded and clipped to 16 bits.
std::vector<std::uint8_t> encodeWav(const Wave& wave);
// Writes bytes to a file, making its folder; false with the reason on failure.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace dl::soundgen
