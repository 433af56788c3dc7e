/*
 * Converts meshes to and from a fixed byte layout and moves those bytes through files. Encoding
 * and decoding walk the same fields in the same order with nothing between them to mark a field,
 * so a change to one must be mirrored in the other and in the size constants. Decoding settles the
 * total size before it reads a vertex. Reading a file logs why it failed, while writing one only
 * returns false.
 */
#include "engine/render/MeshFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace dl {

namespace {

constexpr char kMagic[4] = {'D', 'L', 'M', 'H'};
constexpr std::uint32_t kVersion = 1;
// Magic, version and count take 4 bytes each and the bounds six floats: 12 + 24 = 36.
constexpr std::size_t kHeaderBytes = 36;
// Two vectors of 12 bytes and 4 colour bytes.
constexpr std::size_t kVertexBytes = 28;
// Far more than any prop needs; guards against a corrupt count asking for gigabytes.
constexpr std::uint32_t kMaxVertices = 3u * 1000000u;

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void u32(std::uint32_t v) {
    // Shifting out the lowest byte first gives the same file whatever the byte order of the host:
    // 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void f32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    u32(v);
  }
  void vec3(const Vec3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void byte(std::uint8_t b) { out_.push_back(b); }

 private:
  std::vector<std::uint8_t>& out_;
};

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& in, std::size_t pos) : in_(in), pos_(pos) {}
  std::uint32_t u32() {
    std::uint32_t v = 0;
    // Reads without a range check, so the caller must already know that the bytes are there.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }
  float f32() {
    const std::uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  Vec3 vec3() {
    // Declarators in one statement are evaluated left to right. Calling f32() three times as
    // constructor arguments would leave the order of x, y and z unspecified.
    const float x = f32(), y = f32(), z = f32();
    return Vec3(x, y, z);
  }
  std::uint8_t byte() { return in_[pos_++]; }

 private:
  const std::vector<std::uint8_t>& in_;
  std::size_t pos_ = 0;
};

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::vector<std::uint8_t> encodeMesh(const MeshData& mesh) {
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + mesh.vertices.size() * kVertexBytes);
  for (char c : kMagic) out.push_back(static_cast<std::uint8_t>(c));
  Writer w(out);
  w.u32(kVersion);
  w.u32(static_cast<std::uint32_t>(mesh.vertices.size()));
  w.vec3(mesh.boundsMin);
  w.vec3(mesh.boundsMax);
  for (const MeshVertex& v : mesh.vertices) {
    w.vec3(v.position);
    w.vec3(v.normal);
    for (std::uint8_t b : v.color) w.byte(b);
  }
  return out;
}

std::optional<MeshData> decodeMesh(const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<MeshData> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < kHeaderBytes) return fail("shorter than the header");
  if (std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("not a mesh file (bad magic)");
  Reader r(bytes, 4);
  if (r.u32() != kVersion) return fail("unsupported version");
  const std::uint32_t count = r.u32();
  if (count % 3 != 0) return fail("vertex count is not a whole number of triangles");
  if (count > kMaxVertices) return fail("vertex count is implausibly large");
  // The match must be exact, so trailing bytes are refused as well as missing ones: one triangle
  // needs 36 + 3 * 28 = 120. This check has to stay ahead of the resize and the vertex loop, which
  // rely on it.
  if (bytes.size() != kHeaderBytes + static_cast<std::size_t>(count) * kVertexBytes)
    return fail("size does not match the vertex count");
  MeshData m;
  m.boundsMin = r.vec3();
  m.boundsMax = r.vec3();
  m.vertices.resize(count);
  for (MeshVertex& v : m.vertices) {
    v.position = r.vec3();
    v.normal = r.vec3();
    for (std::uint8_t& b : v.color) b = r.byte();
    if (!finite(v.position) || !finite(v.normal)) return fail("a vertex is not a finite number");
  }
  return m;
}

bool writeMeshFile(const std::string& path, const MeshData& mesh) {
  const std::vector<std::uint8_t> bytes = encodeMesh(mesh);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::optional<MeshData> readMeshFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    log::error("{}: cannot open mesh file", path);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::string why;
  auto mesh = decodeMesh(bytes, &why);
  if (!mesh) log::error("{}: {}", path, why);
  return mesh;
}

}  // namespace dl
