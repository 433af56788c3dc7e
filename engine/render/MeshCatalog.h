#pragma once
// The named meshes of the game, built from parameters. tools/meshgen writes them to .mesh files
// at build time; MeshLibrary builds any that has no file with this same code, so the generator
// stays the one source of truth.
//
// Conventions (metres; +X right, +Y up, +Z forward):
//   box, ramp, cylinder, sphere   unit size around the origin, plain white (tint them)
//   house, wall, crate, barrel, tree   stand on y = 0, centred in x/z; a house's door faces -Z
//   pistol, rifle, rocket_launcher, knife   the hand at the origin, muzzle or blade along +Z
//   grenade   its body centred on the origin
//   figure parts   the joint at the origin: head and torso rise from it, limbs hang below it
//                  (-Y), a foot points its toes along +Z
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"

namespace dl {

struct HouseShape {
  float width = 6.0f;  // along X
  float depth = 5.0f;  // along Z
  float wallHeight = 3.0f;
  float roofHeight = 1.6f;
  float overhang = 0.35f;
  float doorWidth = 1.1f;
  float doorHeight = 2.1f;
  int sideWindows = 2;  // on each of the left and right walls
  bool chimney = true;
};

struct WallShape {
  float length = 4.0f;  // along X
  float height = 2.5f;
  float thickness = 0.3f;
  float pillar = 0.45f;  // square end pillars; 0 for none
};

struct CrateShape {
  float size = 1.0f;
  float frame = 0.1f;  // thickness of the edge battens
};

struct BarrelShape {
  float radius = 0.36f;
  float height = 1.05f;
  int sides = 12;
};

struct TreeShape {
  float height = 5.2f;
  float trunkHeight = 1.4f;
  float trunkRadius = 0.17f;
  float crownRadius = 1.5f;
  int layers = 3;
  int sides = 7;
};

MeshData buildHouse(const HouseShape& shape);
MeshData buildWall(const WallShape& shape);
MeshData buildCrate(const CrateShape& shape);
MeshData buildBarrel(const BarrelShape& shape);
MeshData buildTree(const TreeShape& shape);
// Weapons and figure parts by catalog name; nullopt for other names.
std::optional<MeshData> buildWeaponMesh(std::string_view name);
std::optional<MeshData> buildFigureMesh(std::string_view name);

// Every catalog name, in a fixed order.
const std::vector<std::string>& catalogMeshNames();
// The mesh of a catalog name (deterministic: the same bytes on every call); nullopt if unknown.
std::optional<MeshData> buildCatalogMesh(std::string_view name);

}  // namespace dl
