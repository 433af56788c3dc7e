#pragma once
// The .mesh file: a small little-endian binary that tools/meshgen writes and the game reads.
//   bytes 0..3    "DLMH"
//   4..7          u32 version (1)
//   8..11         u32 vertex count (a multiple of 3: a plain triangle list)
//   12..35        f32 bounds min xyz, bounds max xyz
//   36..          per vertex: f32 position xyz, f32 normal xyz, u8 r, g, b, palette slot (28 bytes)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace dl {

std::vector<std::uint8_t> encodeMesh(const MeshData& mesh);
// nullopt, with the reason in `error`, for anything but a well-formed version 1 mesh.
std::optional<MeshData> decodeMesh(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

bool writeMeshFile(const std::string& path, const MeshData& mesh);
// Reads and checks a file; a bad file is logged with its path and the reason.
std::optional<MeshData> readMeshFile(const std::string& path);

}  // namespace dl
