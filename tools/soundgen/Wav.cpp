/*
 * Turns a Wave into the bytes of a WAV file in memory and, as a separate step, saves any byte
 * buffer to disk. The header and samples are built from small helpers that append little-endian
 * numbers and four-letter tags. Encoding touches no file, and only the saving step reports
 * failure.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace dl::soundgen {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Copies exactly four characters and leaves out the terminator, so a tag must not be shorter.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Wave& wave) {
  const auto channels = static_cast<std::uint32_t>(wave.channels);
  const auto dataBytes = static_cast<std::uint32_t>(wave.frames() * channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // integer PCM
  put16(out, channels);
  put32(out, kRate);
  put32(out, kRate * channels * 2);
  put16(out, channels * 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  const std::size_t count = wave.frames() * channels;
  for (std::size_t i = 0; i < count; ++i) {
    const double v = std::clamp(static_cast<double>(wave.samples[i]), -1.0, 1.0);
    // Scaling by 32767 keeps +1.0 within int16; -1.0 becomes -32767 and 0.5 rounds to 16384.
    const auto q = static_cast<std::int16_t>(std::lround(v * 32767.0));
    put16(out, static_cast<std::uint16_t>(q));
  }
  return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  const std::filesystem::path p(path);
  // The error code stops this from throwing; a folder that could not be made shows up when the
  // open fails.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace dl::soundgen
