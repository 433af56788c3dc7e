/*
 * Turns a mesh name into triangles by trying the unit solids, then the props at their default
 * shapes, then the weapon builder and last the figure builder, whose empty result is what an
 * unknown name gets. The name list is kept separately from that dispatch, so a new mesh has to be
 * entered in both.
 */
#include "engine/render/MeshCatalog.h"

#include "engine/render/MeshBuilder.h"

namespace dl {

namespace {

MeshData basic(std::string_view name) {
  MeshBuilder b;
  const Paint white = Paint::rgb(1.0f, 1.0f, 1.0f);
  if (name == "box") b.box(Vec3(0.0f), Vec3(1.0f), white);
  if (name == "ramp") b.wedge(Vec3(0.0f), Vec3(1.0f), white);
  // A cylinder grows upward from its base, so starting at y = -0.5 with height 1 centres it on the
  // origin.
  if (name == "cylinder") b.cylinder(Vec3(0.0f, -0.5f, 0.0f), 0.5f, 1.0f, 12, white);
  if (name == "sphere") b.sphere(Vec3(0.0f), 0.5f, 6, 10, white);
  return b.build();
}

}  // namespace

const std::vector<std::string>& catalogMeshNames() {
  static const std::vector<std::string> names{
      "box",       "ramp",      "cylinder", "sphere",          "house",     "wall",    "crate", "barrel",
      "tree",      "pistol",    "rifle",    "rocket_launcher", "knife",     "grenade", "head",  "torso",
      "upper_arm", "lower_arm", "hand",     "upper_leg",       "lower_leg", "foot",
  };
  return names;
}

std::optional<MeshData> buildCatalogMesh(std::string_view name) {
  if (name == "box" || name == "ramp" || name == "cylinder" || name == "sphere") return basic(name);
  if (name == "house") return buildHouse(HouseShape{});
  if (name == "wall") return buildWall(WallShape{});
  if (name == "crate") return buildCrate(CrateShape{});
  if (name == "barrel") return buildBarrel(BarrelShape{});
  if (name == "tree") return buildTree(TreeShape{});
  if (auto m = buildWeaponMesh(name)) return m;
  return buildFigureMesh(name);
}

}  // namespace dl
