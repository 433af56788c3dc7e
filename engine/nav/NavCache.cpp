/*
 * Stores a baked mesh as a fixed header followed by the bytes of NavMesh::toBytes, and reads it
 * back through NavMesh::fromBytes. save and load agree on one field order: magic, format, key,
 * payload size, payload checksum, payload. load goes from cheap checks to costly ones and turns
 * each failure into nullptr plus a Miss value. Callers pass both the same key, which key() derives
 * from the geometry hash and the settings hash.
 */
#include "engine/nav/NavCache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

namespace dl {
namespace {

constexpr char kMagic[8] = {'D', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
// 8 + 4 + 8 + 8 + 8 = 36 bytes; this must match the fields save puts and load takes.
constexpr std::size_t kHeaderSize = sizeof kMagic + 4 + 8 + 8 + 8;
// Far above any level we make; stops a garbage size field from asking for gigabytes.
constexpr std::uint64_t kMaxPayload = 512ull << 20;

std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
  Fnv1a h;
  h.bytes(data, size);
  return h.value();
}

template <typename T>
void put(std::vector<std::uint8_t>& out, T v) {
  // Appends the value's bytes as they lie in memory, so the type passed in decides the field's
  // width in the file.
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

template <typename T>
T take(const std::uint8_t*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

}  // namespace

std::uint64_t NavCache::key(std::uint64_t geometryHash, const NavSettings& settings) {
  Fnv1a h;
  h.u64(geometryHash);
  h.u64(settings.hash());
  return h.value();
}

std::string NavCache::fileFor(std::string_view name) const {
  std::string safe(name.empty() ? std::string_view("navmesh") : name);
  for (char& c : safe) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) c = '_';
  }
  // A name such as "../x" is ".._x" by now and ends up as "_._x".
  if (safe.front() == '.') safe.front() = '_';  // never a hidden file or a parent reference
  return (std::filesystem::path(folder_) / (safe + ".navmesh")).string();
}

std::unique_ptr<NavMesh> NavCache::load(std::string_view name, std::uint64_t key, const NavSettings& settings,
                                        Miss* miss) const {
  const std::string file = fileFor(name);
  auto result = [&](Miss m) -> std::unique_ptr<NavMesh> {
    if (miss) *miss = m;
    return nullptr;
  };
  auto damaged = [&](const std::string& why) {
    log::warn("navmesh cache '{}' is damaged ({}); rebuilding", file, why);
    return result(Miss::Damaged);
  };

  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return result(Miss::NoFile);
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return damaged("unreadable size");
  // Both size limits come before the allocation; this one also keeps the header reads and the
  // later size subtraction in range.
  if (size < kHeaderSize) return damaged("shorter than its header");
  if (size > kHeaderSize + kMaxPayload) return damaged("implausibly large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return damaged("read failed");

  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return damaged("not a navmesh cache file");
  const std::uint8_t* p = bytes.data() + sizeof kMagic;
  const auto format = take<std::uint32_t>(p);
  const auto storedKey = take<std::uint64_t>(p);
  const auto payloadSize = take<std::uint64_t>(p);
  const auto storedSum = take<std::uint64_t>(p);
  // Tested before the payload size and checksum, so a stale file is reported as OtherKey and not
  // as damage.
  if (format != kFormat || storedKey != key) {
    log::info("navmesh cache '{}' was made for other geometry or settings; rebuilding", file);
    return result(Miss::OtherKey);
  }
  // Once this holds, the checksum and fromBytes read exactly the bytes that follow the header.
  if (payloadSize != bytes.size() - kHeaderSize) return damaged("size differs from its header");
  if (checksum(p, payloadSize) != storedSum) return damaged("checksum mismatch");

  std::string why;
  auto mesh = NavMesh::fromBytes({p, static_cast<std::size_t>(payloadSize)}, settings, &why);
  if (!mesh) return damaged(why);
  if (miss) *miss = Miss::None;
  return mesh;
}

bool NavCache::save(std::string_view name, std::uint64_t key, const NavMesh& mesh) const {
  const std::string file = fileFor(name);
  const std::vector<std::uint8_t> payload = mesh.toBytes();
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + payload.size());
  out.insert(out.end(), kMagic, kMagic + sizeof kMagic);
  put(out, kFormat);
  put(out, key);
  put(out, static_cast<std::uint64_t>(payload.size()));
  put(out, checksum(payload.data(), payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());

  std::error_code ec;
  // ec is not looked at here: without the folder, opening the temporary file fails and the write
  // below reports it.
  std::filesystem::create_directories(folder_, ec);
  const std::string temp = file + ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
      log::warn("navmesh cache '{}' could not be written", temp);
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The scope above has closed the stream, so its buffered bytes are written out before the file
  // takes its final name.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is taken before remove overwrites ec.
    log::warn("navmesh cache '{}' could not be put in place: {}", file, ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace dl
