// Buildings and props of the catalog.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshCatalog.h"

namespace dl {

namespace {

constexpr float kRadToDeg = 57.2957795f;

Paint slot(PaletteSlot s, float shade = 1.0f) {
  return Paint::slot(s, shade);
}

// A window on a wall whose outward normal is `out` (unit X or Z): pane, sill and shutters.
void window(MeshBuilder& b, const Vec3& center, const Vec3& out, float w, float h) {
  // Swapping the absolute X and Z of the normal gives the wall's direction: `out` (0, 0, -1)
  // yields (1, 0, 0), and (1, 0, 0) yields (0, 0, 1). The absolute values here and in `sized` keep
  // box sizes positive on the -X and -Z walls.
  const Vec3 side = Vec3(std::abs(out.z), 0.0f, std::abs(out.x));  // along the wall
  auto sized = [&](float along, float up, float thick) {
    return side * along + Vec3(0.0f, up, 0.0f) + glm::abs(out) * thick;
  };
  // Centred 0.02 out and 0.06 thick, the pane reaches from 0.01 inside the wall to 0.05 in front
  // of it, so no face coincides with the wall surface. The sill reaches furthest, to 0.12.
  b.box(center + out * 0.02f, sized(w, h, 0.06f), slot(PaletteSlot::Glass));
  b.box(center + out * 0.05f + Vec3(0.0f, -h * 0.5f - 0.05f, 0.0f), sized(w + 0.2f, 0.1f, 0.14f),
        slot(PaletteSlot::Trim));
  b.box(center + out * 0.03f + Vec3(0.0f, h * 0.5f + 0.05f, 0.0f), sized(w + 0.1f, 0.1f, 0.08f),
        slot(PaletteSlot::Trim, 0.9f));
  // Shutter centres sit 0.2 beyond the pane edge and are 0.36 wide, which leaves a 0.02 gap. For a
  // pane 0.9 wide each shutter covers 0.47 to 0.83 from the window's centre.
  for (float s : {-1.0f, 1.0f})
    b.box(center + out * 0.04f + side * (s * (w * 0.5f + 0.2f)), sized(0.36f, h + 0.1f, 0.05f),
          slot(PaletteSlot::Accent, s < 0 ? 0.95f : 1.0f));
}

}  // namespace

// Stacks the house upward from y = 0: plinth, walls, gable prism, roof. Boxes are placed by their
// centre with full sizes, hence the half heights in the positions. The door faces -Z and the ridge
// runs along X.
MeshData buildHouse(const HouseShape& s) {
  MeshBuilder b;
  const float plinth = 0.25f;
  const float top = plinth + s.wallHeight;
  b.box(Vec3(0.0f, plinth * 0.5f, 0.0f), Vec3(s.width + 0.2f, plinth, s.depth + 0.2f),
        slot(PaletteSlot::Concrete));
  b.box(Vec3(0.0f, plinth + s.wallHeight * 0.5f, 0.0f), Vec3(s.width, s.wallHeight, s.depth),
        slot(PaletteSlot::Wall));
  // Gable ends in the wall colour; the roof slabs cover the slopes.
  b.prism(Vec3(0.0f, top + s.roofHeight * 0.5f, 0.0f), Vec3(s.width, s.roofHeight, s.depth),
          slot(PaletteSlot::Wall, 0.96f));
  // Trim band under the eaves.
  b.box(Vec3(0.0f, top - 0.06f, 0.0f), Vec3(s.width + 0.08f, 0.12f, s.depth + 0.08f),
        slot(PaletteSlot::Trim));

  const float halfDepth = s.depth * 0.5f;
  // The slope follows from the gable, so the slabs fit it whatever the shape. With half depth 4,
  // roof height 3 and overhang 0.5, the angle is 36.9 degrees, the run 4.5 and the slab length 4.5
  // / 0.8 = 5.625.
  const float angle = std::atan2(s.roofHeight, halfDepth);
  const float run = halfDepth + s.overhang;
  const float slabLength = run / std::cos(angle);
  const float thick = 0.14f;
  for (float side : {-1.0f, 1.0f}) {
    // Slab from the ridge down past the eave on this side, resting on the gable's slope.
    const Vec3 ridge(0.0f, top + s.roofHeight, 0.0f);
    // The slope continues past the wall, so the eave ends below the wall top: in the same example
    // the drop is 4.5 * 0.75 = 3.375, which is 0.375 under `top`.
    const Vec3 eave(0.0f, top + s.roofHeight - run * std::tan(angle), side * run);
    const Vec3 mid = (ridge + eave) * 0.5f;
    // Outward normal of the slope. Moving the slab by half its thickness along it puts the
    // underside, not the middle, on the gable.
    const Vec3 up = glm::normalize(Vec3(0.0f, std::cos(angle), side * std::sin(angle)));
    // The turn about X is in degrees and takes the sign of `side`, so each slab falls away from
    // the ridge; the wrong sign would make the two cross.
    b.push(mid + up * (thick * 0.5f), Vec3(side * angle * kRadToDeg, 0.0f, 0.0f));
    b.box(Vec3(0.0f), Vec3(s.width + 2.0f * s.overhang, thick, slabLength),
          slot(PaletteSlot::Roof, side < 0 ? 1.0f : 0.92f));
    b.pop();
  }
  // The slabs meet only along their lower edges, which leaves a V-shaped gap on top; this cap
  // hides it.
  b.box(Vec3(0.0f, top + s.roofHeight + 0.08f, 0.0f), Vec3(s.width + 2.0f * s.overhang + 0.1f, 0.14f, 0.26f),
        slot(PaletteSlot::Roof, 0.75f));

  // Door with its frame and step on the -Z face.
  const float front = -halfDepth;
  // The door stands 0.07 proud of the wall and its frame 0.11, so the frame reads as a raised
  // border.
  b.box(Vec3(0.0f, plinth + s.doorHeight * 0.5f, front - 0.03f), Vec3(s.doorWidth, s.doorHeight, 0.08f),
        slot(PaletteSlot::Accent));
  b.box(Vec3(0.0f, plinth + s.doorHeight + 0.07f, front - 0.05f), Vec3(s.doorWidth + 0.3f, 0.14f, 0.12f),
        slot(PaletteSlot::Trim));
  for (float x : {-1.0f, 1.0f})
    b.box(Vec3(x * (s.doorWidth * 0.5f + 0.07f), plinth + s.doorHeight * 0.5f, front - 0.05f),
          Vec3(0.14f, s.doorHeight, 0.12f), slot(PaletteSlot::Trim));
  // The step's top at 0.2 stays just under the plinth's 0.25, and its back edge overlaps the
  // plinth by 0.025 so no slit shows between them.
  b.box(Vec3(0.0f, 0.1f, front - 0.3f), Vec3(s.doorWidth + 0.5f, 0.2f, 0.45f),
        slot(PaletteSlot::Concrete, 0.9f));

  const float windowY = plinth + s.wallHeight * 0.55f;
  const float winW = 0.9f, winH = 1.0f;
  // Midway between the door's edge and the house corner, then 0.1 outward to leave room for the
  // shutters. Width 8 and door width 1 give (0.5 + 4) / 2 + 0.1 = 2.35.
  const float frontX = (s.doorWidth * 0.5f + s.width * 0.5f) * 0.5f + 0.1f;
  for (float x : {-frontX, frontX}) window(b, Vec3(x, windowY, front), Vec3(0, 0, -1), winW, winH);
  for (float x : {-s.width * 0.25f, s.width * 0.25f})
    window(b, Vec3(x, windowY, halfDepth), Vec3(0, 0, 1), winW, winH);
  for (int i = 0; i < s.sideWindows; ++i) {
    // Splits the depth into equal parts with a window in the middle of each: two windows on a
    // depth of 8 land at z = -2 and 2. With zero windows the loop never runs, so nothing divides
    // by zero.
    const float z = s.depth * ((static_cast<float>(i) + 0.5f) / static_cast<float>(s.sideWindows) - 0.5f);
    window(b, Vec3(s.width * 0.5f, windowY, z), Vec3(1, 0, 0), winW, winH);
    window(b, Vec3(-s.width * 0.5f, windowY, z), Vec3(-1, 0, 0), winW, winH);
  }
  // The chimney spans 0.2 to 1.3 roof heights above the wall top: its foot is hidden inside the
  // roof and its head clears the ridge.
  if (s.chimney)
    b.box(Vec3(s.width * 0.3f, top + s.roofHeight * 0.75f, s.depth * 0.18f),
          Vec3(0.55f, s.roofHeight * 1.1f, 0.55f), slot(PaletteSlot::Concrete, 0.85f));
  return b.build();
}

MeshData buildWall(const WallShape& s) {
  MeshBuilder b;
  const float cap = 0.12f;
  // The footing is wider than the wall by 0.04 on each long side, so those faces do not flicker
  // against the wall's.
  b.box(Vec3(0.0f, 0.1f, 0.0f), Vec3(s.length, 0.2f, s.thickness + 0.08f), slot(PaletteSlot::Concrete, 0.9f));
  b.box(Vec3(0.0f, (s.height - cap) * 0.5f, 0.0f), Vec3(s.length, s.height - cap, s.thickness),
        slot(PaletteSlot::Wall));
  b.box(Vec3(0.0f, s.height - cap * 0.5f, 0.0f), Vec3(s.length + 0.06f, cap, s.thickness + 0.1f),
        slot(PaletteSlot::Trim));
  if (s.pillar > 0.0f) {
    for (float x : {-1.0f, 1.0f}) {
      // Insets each pillar by half its width so that its outer face lines up with the end of the
      // wall: length 4 and pillar 0.4 give centres at -1.8 and 1.8.
      const float px = x * (s.length * 0.5f - s.pillar * 0.5f);
      b.box(Vec3(px, (s.height + 0.15f) * 0.5f, 0.0f), Vec3(s.pillar, s.height + 0.15f, s.pillar),
            slot(PaletteSlot::Concrete));
      b.box(Vec3(px, s.height + 0.2f, 0.0f), Vec3(s.pillar + 0.08f, 0.1f, s.pillar + 0.08f),
            slot(PaletteSlot::Concrete, 0.85f));
    }
  }
  return b.build();
}

MeshData buildCrate(const CrateShape& s) {
  MeshBuilder b;
  const float h = s.size * 0.5f;
  const float t = s.frame;
  const Paint batten = slot(PaletteSlot::Trim, 1.05f);
  // The panel box is smaller than the crate so the battens stand out. For size 1 and frame 0.1 it
  // is 0.94 wide, and each panel lies 0.03 behind the batten faces.
  b.box(Vec3(0.0f, h, 0.0f), Vec3(s.size - t * 0.6f), slot(PaletteSlot::Wood));
  const float e = h - t * 0.5f;  // batten centre line, flush with the faces
  for (float u : {-e, e}) {
    for (float v : {-e, e}) {
      // The four sign pairs cover all twelve edges. Battens along X run the full length and fill
      // the corners; the other two directions are shortened by `t` at both ends so they butt
      // against them instead of overlapping.
      b.box(Vec3(0.0f, h + u, v), Vec3(s.size, t, t), batten);
      b.box(Vec3(u, h, v), Vec3(t, s.size - 2.0f * t, t), batten);
      b.box(Vec3(u, h + v, 0.0f), Vec3(t, t, s.size - 2.0f * t), batten);
    }
  }
  // A diagonal brace on the front and back faces makes a crate read as a crate.
  const float diag = std::sqrt(2.0f) * (s.size - 2.0f * t);
  for (float z : {-1.0f, 1.0f}) {
    // Half a batten thick and centred a quarter in, the brace is flush with the batten faces, and
    // its back is sunk into the panel.
    b.push(Vec3(0.0f, h, z * (h - t * 0.25f)), Vec3(0.0f, 0.0f, 45.0f));
    b.box(Vec3(0.0f), Vec3(t * 0.9f, diag * 0.98f, t * 0.5f), slot(PaletteSlot::Trim, 0.95f));
    b.pop();
  }
  return b.build();
}

MeshData buildBarrel(const BarrelShape& s) {
  MeshBuilder b;
  const Paint body = slot(PaletteSlot::Paint);
  const Paint hoop = slot(PaletteSlot::Metal, 1.1f);
  b.cylinder(Vec3(0.0f), s.radius, s.height, s.sides, body);
  // Hoops are 4% wider than the body, so they show as raised rings instead of vanishing inside it.
  for (float y : {0.04f, s.height * 0.36f, s.height * 0.64f, s.height - 0.08f})
    b.cylinder(Vec3(0.0f, y, 0.0f), s.radius * 1.04f, 0.04f, s.sides, hoop);
  b.cylinder(Vec3(0.0f, s.height, 0.0f), s.radius * 0.86f, 0.015f, s.sides, slot(PaletteSlot::Paint, 0.78f));
  b.cylinder(Vec3(s.radius * 0.5f, s.height, 0.0f), 0.05f, 0.04f, 6, slot(PaletteSlot::Metal));
  return b.build();
}

MeshData buildTree(const TreeShape& s) {
  MeshBuilder b;
  // The trunk goes 0.4 above the crown's base so its flat top is hidden in the foliage. It keeps
  // at least five sides even for a very coarse tree.
  b.frustum(Vec3(0.0f), s.trunkRadius, s.trunkRadius * 0.65f, s.trunkHeight + 0.4f, std::max(5, s.sides - 1),
            slot(PaletteSlot::Bark));
  // At least one layer, since the count is a divisor below.
  const int layers = std::max(1, s.layers);
  const float crownBase = s.trunkHeight;
  const float crown = s.height - crownBase;
  const float step = crown / (static_cast<float>(layers) + 1.0f);
  for (int i = 0; i < layers; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(layers);
    const float radius = s.crownRadius * (1.0f - 0.3f * k);
    const float base = crownBase + step * static_cast<float>(i);
    // Layers overlap, and the last one ends exactly at the tree's height. With height 6, trunk 2
    // and three layers, `step` is 1: bases lie at 2, 3 and 4, and tips at 4.8, 5.4 and 6.
    const float height = s.height - base - step * 0.6f * static_cast<float>(layers - 1 - i);
    const float shade = i % 2 == 0 ? 0.9f : 1.06f;
    // Each layer turned a little so the silhouette does not repeat.
    b.push(Vec3(0.0f, base, 0.0f), Vec3(0.0f, 23.0f * static_cast<float>(i), 0.0f));
    b.cone(Vec3(0.0f), radius, height, s.sides, slot(PaletteSlot::Foliage, shade));
    b.pop();
  }
  return b.build();
}

}  // namespace dl
