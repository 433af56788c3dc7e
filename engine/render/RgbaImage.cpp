/*
 * Reads pictures into RGBA8 memory and writes them as PNG. loadRgbaImage decodes through
 * stb_image; savePng checks the picture, creates the folder and chooses by size between stb's
 * compressing writer and savePngUncompressed. The latter builds the format by hand: writeChunk
 * frames each chunk with its length and CRC, while two lambdas cut the pixel bytes into stored
 * blocks and keep a running checksum.
 */
#include "engine/render/RgbaImage.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

// Static copies of the image coders, private to this file: another module may carry its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_GIF
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dl {

Color RgbaImage::at(int x, int y) const {
  // Coordinates outside the picture give Color(0.0f) instead of reading past the buffer.
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0.0f);
  // Flips y, since rows are stored from the top. In a picture 10 wide and 4 high, pixel (2, 0)
  // lies in stored row 3, so its bytes start at (3 * 10 + 2) * 4 = 128.
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

std::optional<RgbaImage> loadRgbaImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb return four channels whatever the file holds, which the size
  // computed below depends on; channels receives the file's own count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    log::error("{}: cannot read picture ({})", path, stbi_failure_reason());
    return std::nullopt;
  }
  RgbaImage p;
  p.width = w;
  p.height = h;
  p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return p;
}

namespace {

// Computes the table entry for one byte value by running the reflected CRC-32 polynomial over its
// eight bits.
std::uint32_t crcTable(std::uint32_t n) {
  std::uint32_t c = n;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  return c;
}

std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
  static const std::vector<std::uint32_t> table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t i = 0; i < 256; ++i) t[i] = crcTable(i);
    return t;
  }();
  // Inverting on entry and again on return lets calls be chained: passing the result for one piece
  // as crc continues over the next, as writeChunk does with type and data.
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

bool writeChunk(std::FILE* f, const char* type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> head;
  putBe32(head, static_cast<std::uint32_t>(data.size()));
  head.insert(head.end(), type, type + 4);
  // The CRC covers the four type letters and the data but not the length, hence the skip of four
  // bytes.
  std::uint32_t crc = crc32(0, head.data() + 4, 4);
  if (!data.empty()) crc = crc32(crc, data.data(), data.size());
  std::vector<std::uint8_t> tail;
  putBe32(tail, crc);
  return std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
         (data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size()) &&
         std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
}

}  // namespace

bool savePngUncompressed(const RgbaImage& picture, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bool ok = std::fwrite(kSignature, 1, sizeof kSignature, f) == sizeof kSignature;
  std::vector<std::uint8_t> ihdr;
  putBe32(ihdr, static_cast<std::uint32_t>(picture.width));
  putBe32(ihdr, static_cast<std::uint32_t>(picture.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  ok = ok && writeChunk(f, "IHDR", ihdr);
  // One zlib stream of stored blocks, one block per IDAT chunk: rows are streamed, never held
  // whole a second time.
  constexpr std::size_t kBlock = 65535;
  // Adler-32 starts at A = 1 and B = 0. It runs over the uncompressed bytes, filter bytes
  // included, but not over the block headers.
  std::uint32_t adlerA = 1, adlerB = 0;
  std::vector<std::uint8_t> block;
  block.reserve(kBlock);
  bool first = true;
  auto flush = [&](bool last) {
    std::vector<std::uint8_t> chunk;
    // The two zlib header bytes open the stream, so they go only in front of the first block.
    if (first) chunk.insert(chunk.end(), {0x78, 0x01});
    first = false;
    const auto len = static_cast<std::uint16_t>(block.size());
    // A stored block starts with its last-block flag, then the length and its complement, low byte
    // first. A length of 1000 (0x03E8) is written E8 03 17 FC. put flushes at 65535 bytes, so the
    // length always fits 16 bits.
    chunk.insert(chunk.end(), {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(len & 0xFF),
                               static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(~len & 0xFF),
                               static_cast<std::uint8_t>((~len >> 8) & 0xFF)});
    chunk.insert(chunk.end(), block.begin(), block.end());
    if (last) putBe32(chunk, (adlerB << 16) | adlerA);
    block.clear();
    ok = ok && writeChunk(f, "IDAT", chunk);
  };
  auto put = [&](std::uint8_t b) {
    adlerA = (adlerA + b) % 65521u;
    adlerB = (adlerB + adlerA) % 65521u;
    block.push_back(b);
    if (block.size() == kBlock) flush(false);
  };
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height && ok; ++y) {
    put(0);  // no filter
    const std::uint8_t* row = picture.rgba.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < stride; ++i) put(row[i]);
  }
  // Needed even if the buffer has just been emptied: an empty block flagged as last then ends the
  // stream and carries the checksum.
  flush(true);
  ok = ok && writeChunk(f, "IEND", {});
  // fclose stands first so the file is closed after a failure too. Its result counts because
  // buffered bytes may only reach the disk here.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool savePng(const RgbaImage& picture, const std::string& path) {
  // Also refuses a buffer shorter than its dimensions claim, which the writers would read past.
  if (picture.empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
    log::error("{}: no picture to write", path);
    return false;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code is not examined; a folder that could not be made shows up as a failed write
  // below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // The in-memory coder counts its output in int and aborts past 2 GB; large frames (a
  // 16384x16384 window is 1 GB of pixels) are written uncompressed, streamed.
  const bool large = picture.rgba.size() > kLargestCompressedPngBytes;
  // The limit itself still goes to stb: 8192x8192 is exactly 256 MiB, and only larger pictures are
  // streamed.
  if (large ? !savePngUncompressed(picture, path)
            : !stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    log::error("{}: cannot write PNG", path);
    return false;
  }
  return true;
}

}  // namespace dl
