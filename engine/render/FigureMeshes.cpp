// Body parts of the jointed figure (soldiers, hostages): each hangs from its joint at the origin,
// so an animation rotates the part about the origin. Clothing is tinted per side by the renderer.
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshCatalog.h"

namespace dl {

namespace {

Paint slot(PaletteSlot s, float shade = 1.0f) {
  return Paint::slot(s, shade);
}

MeshData head() {
  MeshBuilder b;
  b.cylinder(Vec3(0.0f), 0.05f, 0.07f, 6, slot(PaletteSlot::Skin, 0.9f));
  b.box(Vec3(0.0f, 0.16f, 0.0f), Vec3(0.2f, 0.22f, 0.22f), slot(PaletteSlot::Skin));
  b.box(Vec3(0.0f, 0.135f, 0.115f), Vec3(0.05f, 0.06f, 0.03f), slot(PaletteSlot::Skin, 0.92f));  // nose
  for (float x : {-0.05f, 0.05f})
    b.box(Vec3(x, 0.19f, 0.111f), Vec3(0.035f, 0.022f, 0.01f), Paint::rgb(0.12f, 0.1f, 0.09f));
  // Helmet: a low dome with a brim.
  b.frustum(Vec3(0.0f, 0.24f, -0.005f), 0.145f, 0.1f, 0.09f, 8, slot(PaletteSlot::Cloth, 0.8f));
  b.frustum(Vec3(0.0f, 0.23f, -0.005f), 0.16f, 0.15f, 0.02f, 8, slot(PaletteSlot::Cloth, 0.7f));
  return b.build();
}

MeshData torso() {
  MeshBuilder b;
  b.box(Vec3(0.0f, 0.04f, 0.0f), Vec3(0.36f, 0.08f, 0.22f), slot(PaletteSlot::Gear));  // belt
  b.box(Vec3(0.0f, 0.16f, 0.0f), Vec3(0.34f, 0.18f, 0.2f), slot(PaletteSlot::Cloth, 0.92f));
  b.box(Vec3(0.0f, 0.4f, 0.0f), Vec3(0.42f, 0.32f, 0.24f), slot(PaletteSlot::Cloth));
  b.box(Vec3(0.0f, 0.35f, 0.13f), Vec3(0.32f, 0.2f, 0.04f), slot(PaletteSlot::Gear, 1.2f));  // vest
  for (float x : {-0.09f, 0.09f})
    b.box(Vec3(x, 0.2f, 0.125f), Vec3(0.1f, 0.08f, 0.05f), slot(PaletteSlot::Gear, 1.1f));  // pouches
  b.box(Vec3(0.0f, 0.4f, -0.14f), Vec3(0.26f, 0.24f, 0.06f), slot(PaletteSlot::Gear));      // pack
  b.box(Vec3(0.0f, 0.575f, 0.0f), Vec3(0.3f, 0.03f, 0.18f), slot(PaletteSlot::Cloth, 0.85f));
  return b.build();
}

MeshData limb(float length, float width, float depth, Paint paint, float taper) {
  MeshBuilder b;
  // Two stacked blocks, the lower one narrower: a readable taper at low cost.
  b.box(Vec3(0.0f, -length * 0.28f, 0.0f), Vec3(width, length * 0.56f, depth), paint);
  b.box(Vec3(0.0f, -length * 0.76f, 0.0f), Vec3(width * taper, length * 0.48f, depth * taper), paint);
  return b.build();
}

MeshData hand() {
  MeshBuilder b;
  b.box(Vec3(0.0f, -0.045f, 0.0f), Vec3(0.075f, 0.09f, 0.045f), slot(PaletteSlot::Skin));
  b.box(Vec3(0.0f, -0.06f, 0.032f), Vec3(0.03f, 0.05f, 0.03f), slot(PaletteSlot::Skin, 0.92f));  // thumb
  return b.build();
}

MeshData lowerLeg() {
  MeshBuilder b;
  b.box(Vec3(0.0f, -0.14f, 0.0f), Vec3(0.125f, 0.28f, 0.135f), slot(PaletteSlot::Cloth, 0.85f));
  b.box(Vec3(0.0f, -0.34f, 0.0f), Vec3(0.13f, 0.14f, 0.14f), slot(PaletteSlot::Gear));  // boot top
  return b.build();
}

MeshData foot() {
  MeshBuilder b;
  b.box(Vec3(0.0f, -0.04f, 0.04f), Vec3(0.12f, 0.08f, 0.26f), slot(PaletteSlot::Gear));
  b.box(Vec3(0.0f, -0.075f, 0.04f), Vec3(0.125f, 0.015f, 0.27f), slot(PaletteSlot::Gear, 0.6f));  // sole
  return b.build();
}

}  // namespace

std::optional<MeshData> buildFigureMesh(std::string_view name) {
  if (name == "head") return head();
  if (name == "torso") return torso();
  if (name == "upper_arm") return limb(0.3f, 0.11f, 0.11f, slot(PaletteSlot::Cloth), 0.88f);
  if (name == "lower_arm") return limb(0.27f, 0.095f, 0.095f, slot(PaletteSlot::Cloth, 0.95f), 0.85f);
  if (name == "hand") return hand();
  if (name == "upper_leg") return limb(0.42f, 0.16f, 0.165f, slot(PaletteSlot::Cloth, 0.85f), 0.82f);
  if (name == "lower_leg") return lowerLeg();
  if (name == "foot") return foot();
  return std::nullopt;
}

}  // namespace dl
