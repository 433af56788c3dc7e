#include "engine/ui/Minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiQuads.h"
#include "engine/ui/UiSystem.h"

namespace dl {

DL_REGISTER_COMPONENT(Minimap, Graphic) {
  t.field("target", &Minimap::target);
  t.field("targetTag", &Minimap::targetTag);
  t.field("shown", &Minimap::shown);
  t.field("corner", &Minimap::corner);
  t.field("size", &Minimap::size);
  t.field("margin", &Minimap::margin);
  t.field("radius", &Minimap::radius);
  t.field("background", &Minimap::background);
  t.field("borderColor", &Minimap::borderColor);
  t.field("borderWidth", &Minimap::borderWidth);
  t.field("drawGeometry", &Minimap::drawGeometry);
  t.field("geometryMask", &Minimap::geometryMask);
  t.field("ceiling", &Minimap::ceiling);
  t.field("geometryTint", &Minimap::geometryTint);
  t.field("arrowColor", &Minimap::arrowColor);
  t.field("arrowOutline", &Minimap::arrowOutline);
  t.field("arrowSize", &Minimap::arrowSize);
  t.field("markerSize", &Minimap::markerSize);
  t.field("dotSprite", &Minimap::dotSprite);
  t.field("clampToRim", &Minimap::clampToRim);
}

namespace {

constexpr float kMinRadius = 0.01f;
// A footprint smaller than this (square metres) is a pole seen end on: nothing to draw.
constexpr float kMinFootprintArea = 1e-4f;
// Without a target, the tag is looked for again this often (frames), not every frame.
constexpr std::int64_t kRetargetFrames = 30;
// The arrow's outline is the arrow this much larger, around the same centre.
constexpr float kOutlineScale = 1.4f;

bool inMask(int mask, int layer) {
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
}

float cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

UiQuad flatQuad(const Vec2 (&corners)[4], const Color& color, const Rect& clip) {
  UiQuad q;
  for (std::size_t i = 0; i < 4; ++i) q.corners[i] = {corners[i], Vec2(0.0f)};
  q.color = color;
  q.texture = kUiWhiteTexture;
  q.clipped = true;
  q.clip = clip;
  return q;
}

// Left out of the silhouettes: the target's own body and what it holds, and anything that has a
// marker of its own (it is drawn as the marker, alive or dead).
bool excluded(const MeshRenderer& r, const SceneObject* target) {
  for (const Transform* t = &r.transform(); t; t = t->parent()) {
    const SceneObject& o = t->object();
    if (&o == target || o.getComponent<MinimapMarker>()) return true;
  }
  return false;
}

}  // namespace

Minimap::Minimap() {
  raycastTarget = false;  // it fills its canvas: touches must reach what lies under it
  footprints_.reserve(256);
  blips_.reserve(64);
}

void Minimap::setTarget(SceneObject* object) {
  target = object;
  target_ = object;
}

void Minimap::onStart() {
  if (!target && !targetTag.empty()) target = world().findWithTag(targetTag);
  target_ = target;
}

Vec2 Minimap::project(const Vec3& world, const Vec3& center, float radius) {
  const float r = std::max(radius, kMinRadius);
  return Vec2(world.x - center.x, world.z - center.z) / r;
}

Rect Minimap::windowIn(const Rect& element, float scale) const {
  const float side = std::max(0.0f, size) * scale;
  const float mx = margin.x * scale;
  const float my = margin.y * scale;
  const bool left = corner == MinimapCorner::TopLeft || corner == MinimapCorner::BottomLeft;
  const bool top = corner == MinimapCorner::TopLeft || corner == MinimapCorner::TopRight;
  const float x = left ? element.x + mx : element.right() - mx - side;
  const float y = top ? element.top() - my - side : element.y + my;
  return {x, y, side, side};
}

int Minimap::dotTexture(UiBuildContext& context) {
  if (dotSprite.empty()) return kUiWhiteTexture;
  // A sprite that failed is asked for again each frame, as images do: a host may add it later.
  if (dotTexture_ < 0 || loadedSprite_ != dotSprite) {
    dotTexture_ = context.ui.pictures().texture(dotSprite);
    loadedSprite_ = dotSprite;
  }
  return dotTexture_ < 0 ? kUiWhiteTexture : dotTexture_;
}

void Minimap::refreshTopColors(const MeshLibrary& meshes) {
  if (meshCount_ == meshes.size() && meshVersion_ == meshes.version()) return;
  // Only when the library gains or replaces a mesh, never in a steady frame.
  meshCount_ = meshes.size();
  meshVersion_ = meshes.version();
  topColors_.assign(static_cast<std::size_t>(meshCount_), TopColor{});
  for (int id = 0; id < meshCount_; ++id) {
    const MeshData& mesh = meshes.mesh(id);
    TopColor& tc = topColors_[static_cast<std::size_t>(id)];
    // Faces seen from above, by their area on the ground; a mesh with none (a hanging sign) takes
    // every face.
    for (int pass = 0; pass < 2 && tc.weight <= 0.0f; ++pass) {
      for (std::size_t v = 0; v + 2 < mesh.vertices.size(); v += 3) {
        const MeshVertex* tri = &mesh.vertices[v];
        const Vec3 n = glm::cross(tri[1].position - tri[0].position, tri[2].position - tri[0].position);
        const float w = pass == 0 ? n.y * 0.5f : glm::length(n) * 0.5f;
        if (w <= 0.0f) continue;
        for (int k = 0; k < 3; ++k) {
          const auto& c = tri[k].color;
          const Vec3 rgb = Vec3(c[0], c[1], c[2]) * (w / (3.0f * 255.0f));
          if (c[3] == 0 || c[3] >= kPaletteSize)
            tc.fixed += rgb;
          else
            tc.bySlot[c[3]] += rgb;
        }
        tc.weight += w;
      }
    }
  }
}

Color Minimap::topColor(int mesh, const Palette& palette) const {
  const TopColor& tc = topColors_[static_cast<std::size_t>(mesh)];
  if (tc.weight <= 0.0f) return Color(1.0f);
  Vec3 sum = tc.fixed;
  for (int s = 1; s < kPaletteSize; ++s) sum += tc.bySlot[s] * palette.colors[static_cast<std::size_t>(s)];
  return Color(sum / tc.weight, 1.0f);
}

void Minimap::gatherFootprints(const Vec3& center, const Rect& window, const Color& tint) {
  World& w = world();
  RenderRegistry* registry = w.service<RenderRegistry>();
  MeshLibrary* meshes = w.service<MeshLibrary>();
  if (!registry || !meshes) return;
  static const Palette kDefaultPalette = Palette::defaults();
  const Renderer* renderer = w.service<Renderer>();
  const Palette& palette = renderer ? renderer->settings().palette : kDefaultPalette;
  refreshTopColors(*meshes);
  const SceneObject* targetObject = target_.get();
  const float r = std::max(radius, kMinRadius);
  const float half = window.width * 0.5f;
  const Vec2 mid = window.center();
  const Vec2 c2(center.x, center.z);
  auto toScreen = [&](Vec2 p) { return mid + (p - c2) * (half / r); };

  for (MeshRenderer* mr : registry->meshes()) {
    if (mr->blend != BlendMode::Opaque || !inMask(geometryMask, mr->object().layer())) continue;
    const MeshId id = mr->resolvedMesh(*meshes);
    if (id == kNoMesh) continue;
    if (id >= meshCount_) refreshTopColors(*meshes);  // loaded just now
    const MeshData& mesh = meshes->mesh(id);
    const Mat4& m = mr->transform().localToWorld();
    const Vec3 extent = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    const Vec3 wc = Vec3(m * Vec4(mesh.boundsCenter(), 1.0f));
    Vec3 axis[3];
    Vec2 flat[3];
    float reach = 0.0f;
    float rise = 0.0f;
    for (int i = 0; i < 3; ++i) {
      axis[i] = Vec3(m[i]) * extent[i];
      flat[i] = Vec2(axis[i].x, axis[i].z);
      reach += glm::length(flat[i]);
      rise += std::abs(axis[i].y);
    }
    const Vec2 d = Vec2(wc.x, wc.z) - c2;
    if (std::max(std::abs(d.x), std::abs(d.y)) - reach > r) continue;  // wholly off the window
    if (wc.y - rise > center.y + ceiling) continue;
    if (excluded(*mr, targetObject)) continue;
    // The box's shadow straight down, as the parallelogram of its two widest ground axes: exact
    // for anything standing upright, which is what maps are made of.
    const float areas[3] = {std::abs(cross2(flat[0], flat[1])), std::abs(cross2(flat[0], flat[2])),
                            std::abs(cross2(flat[1], flat[2]))};
    const int best = static_cast<int>(std::max_element(areas, areas + 3) - areas);
    if (areas[best] * 4.0f < kMinFootprintArea) continue;
    Vec2 a = best == 2 ? flat[1] : flat[0];
    Vec2 b = best == 0 ? flat[1] : flat[2];
    if (cross2(a, b) < 0.0f) std::swap(a, b);  // counter-clockwise on screen
    const Vec2 o(wc.x, wc.z);
    Footprint f;
    f.top = wc.y + rise;
    f.corners[0] = toScreen(o - a - b);
    f.corners[1] = toScreen(o + a - b);
    f.corners[2] = toScreen(o + a + b);
    f.corners[3] = toScreen(o - a + b);
    Color c = topColor(id, palette) * Color(Vec3(mr->color), 1.0f);
    if (mr->paintSlot() != PaletteSlot::None) c *= Color(palette[mr->paintSlot()], 1.0f);
    f.color = c * geometryTint * tint;
    f.order = static_cast<int>(footprints_.size());
    footprints_.push_back(f);
  }
  // Lower tops first, so what stands higher covers what it stands on.
  std::sort(footprints_.begin(), footprints_.end(), [](const Footprint& x, const Footprint& y) {
    return x.top != y.top ? x.top < y.top : x.order < y.order;
  });
}

void Minimap::addMarkers(const Vec3& center, const Rect& window, float scale, const Color& tint, int texture,
                         bool dots, const Rect& clip, UiQuadList& out) {
  const RenderRegistry* registry = world().service<RenderRegistry>();
  if (!registry) return;
  const SceneObject* targetObject = target_.get();
  const float half = window.width * 0.5f;
  const Vec2 mid = window.center();
  for (MinimapMarker* marker : registry->minimapMarkers()) {
    if ((marker->shape == MinimapMarkerShape::Dot) != dots) continue;
    if (!marker->isActiveAndEnabled() || &marker->object() == targetObject) continue;
    const float side = std::max(0.0f, markerSize * marker->size * scale);
    Vec2 at = project(marker->transform().position(), center, radius) * half;
    const float far = std::max(std::abs(at.x), std::abs(at.y));
    bool clamped = false;
    if (clampToRim) {
      const float rim = std::max(0.0f, half - side * 0.5f);  // the whole shape stays inside
      if (far > rim) {
        at *= rim / far;
        clamped = true;
      }
    } else if (far > half) {
      continue;
    }
    const Vec2 p = mid + at;
    const Rect r{p.x - side * 0.5f, p.y - side * 0.5f, side, side};
    out.addRect(r, {0.0f, 0.0f}, {1.0f, 1.0f}, marker->color * tint, texture, &clip);
    blips_.push_back(MinimapBlip{marker, p, side, clamped});
  }
}

void Minimap::buildQuads(const UiElement& e, UiBuildContext& context, UiQuadList& out) {
  footprints_.clear();
  blips_.clear();
  footprintCount_ = 0;
  window_ = {};
  if (!shown) return;
  const Color tint = drawColor(e.alpha);
  if (tint.a <= 0.0f) return;
  window_ = windowIn(e.rect, e.scale);
  if (window_.empty()) return;
  const Rect clip = e.clipped ? window_.intersect(e.clip) : window_;
  if (clip.empty()) return;

  out.addRect(window_, {0.0f, 0.0f}, {1.0f, 1.0f}, background * tint, kUiWhiteTexture, &clip);

  if (!target_ && !targetTag.empty() && world().time().frameCount % kRetargetFrames == 0)
    setTarget(world().findWithTag(targetTag));
  const SceneObject* t = target_.get();
  const Vec3 center = t ? t->transform().position() : Vec3(0.0f);

  if (t && drawGeometry) {
    gatherFootprints(center, window_, tint);
    for (const Footprint& f : footprints_) out.add(flatQuad(f.corners, f.color, clip));
    footprintCount_ = static_cast<int>(footprints_.size());
  }

  if (borderWidth > 0.0f && borderColor.a > 0.0f) {
    const float bw = std::min(borderWidth * e.scale, window_.width * 0.5f);
    const Rect& w = window_;
    const Color bc = borderColor * tint;
    const Rect edges[4] = {{w.x, w.y, w.width, bw},
                           {w.x, w.top() - bw, w.width, bw},
                           {w.x, w.y + bw, bw, w.height - 2.0f * bw},
                           {w.right() - bw, w.y + bw, bw, w.height - 2.0f * bw}};
    for (const Rect& edge : edges) out.addRect(edge, {0.0f, 0.0f}, {1.0f, 1.0f}, bc, kUiWhiteTexture, &clip);
  }

  if (!t) return;

  // Square markers, then dots: two texture runs at most, whatever the order of the markers.
  addMarkers(center, window_, e.scale, tint, kUiWhiteTexture, false, clip, out);
  addMarkers(center, window_, e.scale, tint, dotTexture(context), true, clip, out);

  // The target's heading as an arrow head, notched at the back, over everything else.
  const Vec3 forward = t->transform().forward();
  const Vec2 flat(forward.x, forward.z);
  if (const float len = glm::length(flat); len > 1e-4f) heading_ = flat / len;  // else keep the last
  const float l = std::max(0.0f, arrowSize) * e.scale;
  const Vec2 c = window_.center();
  const Vec2 side(heading_.y, -heading_.x);  // the target's right on the map
  // Fanned from the notch, which sees the whole outline: two triangles of one quad.
  auto arrow = [&](float k, const Color& color) {
    const float s = l * k;
    const Vec2 corners[4] = {c - heading_ * (0.15f * s), c - heading_ * (0.4f * s) + side * (0.35f * s),
                             c + heading_ * (0.6f * s), c - heading_ * (0.4f * s) - side * (0.35f * s)};
    out.add(flatQuad(corners, color * tint, clip));
  };
  if (arrowOutline.a > 0.0f) arrow(kOutlineScale, arrowOutline);
  arrow(1.0f, arrowColor);
}

}  // namespace dl
