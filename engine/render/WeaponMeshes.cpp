// Hand-held weapons of the catalog: the hand at the origin, the business end along +Z.
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshCatalog.h"

namespace dl {

namespace {

Paint slot(PaletteSlot s, float shade = 1.0f) {
  return Paint::slot(s, shade);
}

// A round part lying along +Z from `start`.
void tube(MeshBuilder& b, const Vec3& start, float r0, float r1, float length, int sides, Paint paint) {
  // Until the pop, parts are built in a frame at `start`, where the frustum grows along local +Y.
  // Each push needs its pop, or later parts would inherit the turn.
  b.push(start, Vec3(90.0f, 0.0f, 0.0f));  // +90 pitch lays +Y onto +Z
  b.frustum(Vec3(0.0f), r0, r1, length, sides, paint);
  b.pop();
}

void tiltedBox(MeshBuilder& b, const Vec3& center, const Vec3& size, float pitchDegrees, Paint paint) {
  // The box is built around the frame's origin, so it turns about its own centre. Positive pitch
  // leans the top toward +Z; negative pitch lowers the -Z end, so -7 degrees on a box 0.26 long
  // drops it by 0.13 * sin 7, about 0.016.
  b.push(center, Vec3(pitchDegrees, 0.0f, 0.0f));
  b.box(Vec3(0.0f), size, paint);
  b.pop();
}

MeshData pistol() {
  MeshBuilder b;
  b.box(Vec3(0.0f, 0.055f, 0.06f), Vec3(0.034f, 0.036f, 0.2f), slot(PaletteSlot::Metal));
  b.box(Vec3(0.0f, 0.028f, 0.05f), Vec3(0.03f, 0.022f, 0.16f), slot(PaletteSlot::Gear, 1.2f));
  tiltedBox(b, Vec3(0.0f, -0.025f, -0.012f), Vec3(0.03f, 0.1f, 0.048f), -14.0f, slot(PaletteSlot::Gear));
  b.box(Vec3(0.0f, 0.006f, 0.035f), Vec3(0.008f, 0.022f, 0.045f), slot(PaletteSlot::Gear, 0.8f));
  // Starts at z 0.16, the front face of the top box (0.06 + 0.2 / 2), so the two must move
  // together.
  tube(b, Vec3(0.0f, 0.058f, 0.16f), 0.009f, 0.009f, 0.012f, 6, slot(PaletteSlot::Gear, 0.6f));
  // Its underside, 0.077 - 0.004, meets the top box's upper face at y 0.073.
  b.box(Vec3(0.0f, 0.077f, 0.15f), Vec3(0.006f, 0.008f, 0.01f), slot(PaletteSlot::Metal, 0.8f));
  return b.build();
}

MeshData rifle() {
  MeshBuilder b;
  b.box(Vec3(0.0f, 0.045f, 0.09f), Vec3(0.05f, 0.07f, 0.3f), slot(PaletteSlot::Metal));
  b.box(Vec3(0.0f, 0.04f, 0.33f), Vec3(0.056f, 0.056f, 0.2f), slot(PaletteSlot::Wood));
  tube(b, Vec3(0.0f, 0.05f, 0.24f), 0.012f, 0.011f, 0.5f, 8, slot(PaletteSlot::Gear, 0.9f));
  // The barrel ends at z 0.24 + 0.5 = 0.74; this wider sleeve runs from 0.7 to 0.75 and hides that
  // end.
  tube(b, Vec3(0.0f, 0.05f, 0.7f), 0.018f, 0.016f, 0.05f, 8, slot(PaletteSlot::Gear, 0.7f));
  // The stock drops a little toward the shoulder.
  tiltedBox(b, Vec3(0.0f, 0.012f, -0.17f), Vec3(0.042f, 0.085f, 0.26f), -7.0f,
            slot(PaletteSlot::Wood, 0.92f));
  // The stock ends near z -0.17 - 0.13 = -0.30, inside this plate's span of -0.315 to -0.295, so
  // the joint stays closed.
  b.box(Vec3(0.0f, 0.0f, -0.305f), Vec3(0.046f, 0.12f, 0.02f), slot(PaletteSlot::Gear));
  tiltedBox(b, Vec3(0.0f, -0.04f, 0.0f), Vec3(0.03f, 0.09f, 0.04f), -15.0f, slot(PaletteSlot::Gear));
  tiltedBox(b, Vec3(0.0f, -0.05f, 0.14f), Vec3(0.028f, 0.13f, 0.055f), 12.0f, slot(PaletteSlot::Gear, 1.15f));
  b.box(Vec3(0.0f, 0.09f, 0.03f), Vec3(0.02f, 0.02f, 0.05f), slot(PaletteSlot::Metal, 0.8f));
  b.box(Vec3(0.0f, 0.08f, 0.62f), Vec3(0.008f, 0.04f, 0.012f), slot(PaletteSlot::Metal, 0.8f));
  return b.build();
}

MeshData rocketLauncher() {
  MeshBuilder b;
  tube(b, Vec3(0.0f, 0.09f, -0.45f), 0.068f, 0.068f, 1.05f, 10, slot(PaletteSlot::Cloth, 0.85f));
  tube(b, Vec3(0.0f, 0.09f, -0.47f), 0.078f, 0.078f, 0.06f, 10, slot(PaletteSlot::Metal));
  // Spans z 0.56 to 0.62 around the main tube's end at 0.60. The warhead starts at 0.62, so
  // changing the tube's length means shifting both.
  tube(b, Vec3(0.0f, 0.09f, 0.56f), 0.076f, 0.076f, 0.06f, 10, slot(PaletteSlot::Metal));
  // The loaded warhead shows at the muzzle.
  tube(b, Vec3(0.0f, 0.09f, 0.62f), 0.055f, 0.0f, 0.2f, 8, slot(PaletteSlot::Paint, 0.9f));
  tiltedBox(b, Vec3(0.0f, -0.03f, 0.0f), Vec3(0.032f, 0.11f, 0.045f), -12.0f, slot(PaletteSlot::Gear));
  tiltedBox(b, Vec3(0.0f, -0.02f, 0.28f), Vec3(0.03f, 0.1f, 0.04f), -8.0f, slot(PaletteSlot::Gear));
  b.box(Vec3(0.05f, 0.17f, 0.12f), Vec3(0.03f, 0.05f, 0.1f), slot(PaletteSlot::Gear, 1.2f));
  b.box(Vec3(0.0f, 0.165f, 0.4f), Vec3(0.01f, 0.05f, 0.01f), slot(PaletteSlot::Metal));
  return b.build();
}

MeshData knife() {
  MeshBuilder b;
  b.box(Vec3(0.0f, 0.0f, -0.01f), Vec3(0.024f, 0.03f, 0.11f), slot(PaletteSlot::Gear));
  b.box(Vec3(0.0f, 0.0f, 0.05f), Vec3(0.022f, 0.06f, 0.012f), slot(PaletteSlot::Metal));
  b.box(Vec3(0.0f, 0.003f, 0.115f), Vec3(0.005f, 0.028f, 0.12f), slot(PaletteSlot::Metal, 1.3f));
  // A four-sided point flattened to the blade's thickness.
  b.push(Vec3(0.0f, 0.003f, 0.175f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.13f, 1.0f, 0.7f));
  // The scale acts on the cone's own axes before the turn. Radius 0.02 becomes 0.0026 across x,
  // about half the blade's 0.005, and 0.014 in height, half its 0.028. The point therefore carries
  // on from the blade's end at z 0.175 to 0.245.
  b.cone(Vec3(0.0f), 0.02f, 0.07f, 4, slot(PaletteSlot::Metal, 1.3f));
  b.pop();
  b.box(Vec3(0.0f, 0.0f, -0.07f), Vec3(0.028f, 0.034f, 0.012f), slot(PaletteSlot::Metal, 0.9f));
  return b.build();
}

MeshData grenade() {
  MeshBuilder b;
  b.sphere(Vec3(0.0f), 0.045f, 5, 8, slot(PaletteSlot::Cloth, 0.8f));
  // The neck starts at y 0.036, inside the sphere of radius 0.045, and ends at 0.062, where the
  // small disc on top begins.
  b.cylinder(Vec3(0.0f, 0.036f, 0.0f), 0.016f, 0.026f, 6, slot(PaletteSlot::Metal));
  tiltedBox(b, Vec3(0.0f, 0.03f, 0.03f), Vec3(0.014f, 0.006f, 0.06f), 35.0f, slot(PaletteSlot::Metal, 1.1f));
  b.cylinder(Vec3(0.0f, 0.062f, -0.012f), 0.011f, 0.004f, 6, slot(PaletteSlot::Metal, 1.2f));
  return b.build();
}

}  // namespace

// Names must match exactly, case included. Each call builds the mesh anew, and an unknown name
// gives nullopt rather than an empty mesh.
std::optional<MeshData> buildWeaponMesh(std::string_view name) {
  if (name == "pistol") return pistol();
  if (name == "rifle") return rifle();
  if (name == "rocket_launcher") return rocketLauncher();
  if (name == "knife") return knife();
  if (name == "grenade") return grenade();
  return std::nullopt;
}

}  // namespace dl
