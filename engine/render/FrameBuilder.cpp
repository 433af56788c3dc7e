/*
 * Turns a world's registered cameras, meshes, particle systems, trails and lights into one packet
 * of draw lists and a set of counts. The build step sorts the cameras, then fills one view per
 * camera. Each view culls and gathers meshes into scratch arrays, sorts opaque and blended work
 * separately, writes the instance buffer in draw order, and picks its lights last, with the same
 * frustum planes. The scratch arrays are members refilled for each view, so views are built one
 * after another, and the per-mesh drawn flags must be sized before the first view.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace dl {

namespace {

// Frustum planes (inward normals, xyz; distance, w) of a GL clip-space matrix.
void frustumPlanes(const Mat4& m, Vec4 planes[6]) {
  // GLM indexes by column first, so m[c][r] is gathered across columns to get a row. A point is
  // inside when -w <= x <= w, which gives row3 + row0 and row3 - row0 for left and right; y and z
  // follow the same pattern.
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = row3 + row0;
  planes[1] = row3 - row0;
  planes[2] = row3 + row1;
  planes[3] = row3 - row1;
  planes[4] = row3 + row2;
  planes[5] = row3 - row2;
  // Dividing all four parts by the normal's length makes w a true distance, which sphereVisible
  // needs to compare against a radius.
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(Vec3(planes[i]));
}

// Conservative: a sphere is rejected once it lies wholly behind one plane, so one just outside a
// frustum corner can still pass.
bool sphereVisible(const Vec4 planes[6], const Vec3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(Vec3(planes[i]), c) + planes[i].w < -r) return false;
  return true;
}

// A view depth as an unsigned key that sorts like the float (behind the camera counts as 0).
std::uint32_t depthKey(float depth) {
  // Bit patterns of positive IEEE floats rise with their value (1.0 is 0x3F800000, 2.0 is
  // 0x40000000). A negative float has the top bit set and would sort after them, hence the clamp.
  const float d = std::max(depth, 0.0f);
  std::uint32_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// A mask of -1 becomes all ones and accepts layers 0 to 31.
bool inMask(int mask, int layer) {
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
}

MeshInstance instanceOf(MeshRenderer& r, const Mat4& m, const RenderSettings& s) {
  MeshInstance inst;
  Vec3 row[3];
  for (int i = 0; i < 3; ++i) {
    // Stores the matrix as three rows with the translation in w; the fourth row of an affine
    // matrix is constant and is left out.
    inst.rows[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    row[i] = Vec3(inst.rows[i]);
  }
  // Rows of the inverse transpose up to a factor (cofactors), with the sign kept for mirrors:
  // exact under any scale or shear.
  const float sign = glm::dot(row[0], glm::cross(row[1], row[2])) < 0.0f ? -1.0f : 1.0f;
  // Cofactors need no division, so a flattened axis cannot divide by zero. The results are not
  // unit length: a uniform scale of 2 gives rows of length 4.
  const Vec3 normalRow[3] = {glm::cross(row[1], row[2]) * sign, glm::cross(row[2], row[0]) * sign,
                             glm::cross(row[0], row[1]) * sign};
  // The pattern takes the low two bits and must stay below 4, or it would run into the unlit bit.
  // Bit 8 means fog is off. Pattern 1, unlit and without fog packs to 1 + 4 + 8 = 13.
  const int flags = static_cast<int>(r.pattern) | (r.unlit ? 4 : 0) | (r.fog ? 0 : 8);
  const float extra[3] = {static_cast<float>(flags), r.patternScale, r.patternStrength};
  for (int i = 0; i < 3; ++i) inst.normalRows[i] = Vec4(normalRow[i], extra[i]);
  inst.tint = r.color;
  // The palette colour multiplies rgb alone; its alpha of 1 leaves the renderer's own alpha in
  // place.
  if (r.paintSlot() != PaletteSlot::None) inst.tint *= Vec4(s.palette[r.paintSlot()], 1.0f);
  if (r.blend == BlendMode::Opaque) inst.tint.a = 1.0f;
  return inst;
}

}  // namespace

RenderStats FrameBuilder::build(const FrameInputs& in, FramePacket& out) {
  RenderStats stats;
  out.width = std::max(1, in.width);
  out.height = std::max(1, in.height);
  const float scale = std::clamp(in.renderScale, kMinRenderScale, 1.0f);
  // Rounded, and kept at one pixel or more: 1280x720 at a clamped scale of 0.75 gives 960x540.
  out.viewWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.width) * scale)));
  out.viewHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.height) * scale)));
  out.referencePath = in.referencePath;
  out.time = in.time;
  out.settings = in.settings;
  out.meshes = in.meshes;
  out.lines = in.lines;
  out.ui = in.ui;

  // Sorting works on a copy, so the registry keeps its own order.
  cameras_.assign(in.registry->cameras().begin(), in.registry->cameras().end());
  // Insertion sort: a handful of cameras, stable, and no scratch memory (stable_sort allocates).
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  // The views grow but do not shrink, so their inner buffers can be reused between frames. Entries
  // past viewCount may be left from an earlier frame.
  if (out.views.size() < cameras_.size()) out.views.resize(cameras_.size());
  out.viewCount = static_cast<int>(cameras_.size());
  // One flag per registered mesh, shared by all cameras. A mesh counts as culled when no view drew
  // it, whether by frustum, by layer mask or for lack of a mesh.
  drawn_.assign(in.registry->meshes().size(), 0);
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    ViewPacket& view = out.views[i];
    buildView(in, *cameras_[i], view, stats);
    // Debug lines go to the first view after sorting, the camera with the lowest depth.
    view.drawLines = i == 0 && in.lines && !in.lines->segments().empty();
    if (view.drawLines) {
      stats.lines = static_cast<int>(in.lines->segments().size());
      ++stats.drawCalls;
    }
  }
  for (std::uint8_t d : drawn_) stats.culled += d ? 0 : 1;
  stats.views = out.viewCount;

  out.uiBatches.clear();
  if (in.ui) {
    in.ui->batches(out.uiBatches);
    stats.uiQuads = static_cast<int>(in.ui->quads().size());
    stats.uiDrawCalls = static_cast<int>(out.uiBatches.size());
    stats.drawCalls += stats.uiDrawCalls;
    stats.triangles += 2 * static_cast<std::int64_t>(stats.uiQuads);
  }
  return stats;
}

void FrameBuilder::buildView(const FrameInputs& in, Camera& camera, ViewPacket& view, RenderStats& stats) {
  // Uses the full output size, not the scaled view size, so rounding the scaled size does not
  // alter the projection.
  const float aspect = static_cast<float>(std::max(1, in.width)) / static_cast<float>(std::max(1, in.height));
  const Transform& ct = camera.transform();
  view.view = camera.viewMatrix();
  view.projection = camera.projectionMatrix(aspect);
  view.viewProjection = view.projection * view.view;
  view.position = ct.position();
  const Quat rot = ct.rotation();
  view.right = rot * kRight;
  view.up = rot * kUp;
  view.forward = rot * kForward;
  view.clear = camera.clear;
  view.clearColor = camera.clearColor;
  view.instances.clear();
  view.opaque.clear();
  view.blended.clear();
  Vec4 planes[6];
  // Planes taken from the combined matrix are in world space, so the tests below use world
  // positions directly.
  frustumPlanes(view.viewProjection, planes);
  if (view.clear == CameraClear::Sky) {
    ++stats.drawCalls;
    ++stats.triangles;
  }

  opaqueKeys_.clear();
  scratchDepths_.clear();
  scratch_.clear();
  blended_.clear();
  const RenderSettings& s = *in.settings;
  const auto& renderers = in.registry->meshes();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    MeshRenderer& r = *renderers[i];
    if (!inMask(camera.cullingMask, r.object().layer())) continue;
    const MeshId id = r.resolvedMesh(*in.meshes);
    if (id == kNoMesh) continue;
    const MeshData& mesh = in.meshes->mesh(id);
    const Mat4& m = r.transform().localToWorld();
    const Vec3 center = Vec3(m * Vec4(mesh.boundsCenter(), 1.0f));
    // The longest axis scales the bounding sphere: scale (1, 3, 2) with radius 0.5 tests a radius
    // of 1.5.
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    if (!sphereVisible(planes, center, mesh.boundsRadius() * scale)) continue;
    drawn_[i] = 1;
    // This index ties a sort entry to its instance. Both branches below push one depth for each
    // scratch entry, which keeps scratchDepths_ and scratch_ in step.
    const int at = static_cast<int>(scratch_.size());
    scratch_.push_back(instanceOf(r, m, s));
    const float depth = glm::dot(center - view.position, view.forward);
    if (r.blend == BlendMode::Opaque) {
      // Within a mesh, near to far (the reference path keeps gathering order); the low half of
      // the pair keeps equal depths stable between frames.
      const std::uint32_t order = in.referencePath ? static_cast<std::uint32_t>(at) : depthKey(depth);
      // Mesh id in the high half, order in the low half: mesh 3 at depth 1.0 gives
      // 0x000000033F800000. Sorting these pairs groups by mesh first, and equal keys fall back to
      // the gathering index.
      opaqueKeys_.emplace_back(static_cast<std::uint64_t>(id) << 32 | order, at);
      scratchDepths_.push_back(depth);
    } else {
      BlendedDraw d;
      d.kind = BlendedDraw::Kind::Meshes;
      d.blend = r.blend;
      // The first instance of 0 is a placeholder; the real offset is known once the blended list
      // has been sorted.
      d.meshes = MeshBatch{id, r.blend, 0, 1};
      blended_.push_back(Blended{depth, d, at, 0});
      scratchDepths_.push_back(depth);
    }
    ++stats.meshInstances;
    stats.triangles += mesh.triangleCount();
  }

  // Opaque: grouped by mesh; the key's low half orders each mesh's instances (near to far, or
  // in gathering order on the reference path) and keeps equal depths stable between frames.
  std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
  // Here firstInstance is still an index into opaqueKeys_. Sorted keys for meshes 2, 2, 5 give one
  // batch from 0 with two instances and one from 2 with one.
  for (std::size_t k = 0; k < opaqueKeys_.size(); ++k) {
    const MeshId id = static_cast<MeshId>(opaqueKeys_[k].first >> 32);
    if (view.opaque.empty() || view.opaque.back().mesh != id)
      view.opaque.push_back(MeshBatch{id, BlendMode::Opaque, static_cast<int>(k), 0,
                                      scratchDepths_[static_cast<std::size_t>(opaqueKeys_[k].second)]});
    ++view.opaque.back().instanceCount;
  }
  // Batches near to far by their nearest instance: what is drawn first hides what follows.
  if (!in.referencePath)
    std::sort(view.opaque.begin(), view.opaque.end(), [](const MeshBatch& a, const MeshBatch& b) {
      // Each mesh has a single opaque batch, so the id settles equal depths and the order is the
      // same each time.
      return a.depth != b.depth ? a.depth < b.depth : a.mesh < b.mesh;
    });
  // The instance buffer follows the draw order.
  for (MeshBatch& b : view.opaque) {
    // Read the old key index before overwriting it with the buffer offset. In the example above,
    // if mesh 5 is nearer it moves to offset 0 and mesh 2 starts at 1.
    const int from = b.firstInstance;
    b.firstInstance = static_cast<int>(view.instances.size());
    for (int k = from; k < from + b.instanceCount; ++k)
      view.instances.push_back(
          scratch_[static_cast<std::size_t>(opaqueKeys_[static_cast<std::size_t>(k)].second)]);
  }
  stats.drawCalls += static_cast<int>(view.opaque.size());

  for (ParticleSystem* ps : in.registry->particleSystems()) {
    if (ps->particleCount() == 0 || !inMask(camera.cullingMask, ps->object().layer())) continue;
    BlendedDraw d;
    d.kind = BlendedDraw::Kind::Particles;
    d.blend = ps->additive ? BlendMode::Additive : BlendMode::Transparent;
    d.particles = ps;
    // Particle systems and trails are sorted whole by their transform's position and are not
    // frustum tested. The -1 marks that they own no scratch instance.
    blended_.push_back(Blended{glm::dot(ps->transform().position() - view.position, view.forward), d, -1, 0});
    stats.particles += ps->particleCount();
    stats.triangles += 2 * ps->particleCount();
  }
  for (TrailRenderer* t : in.registry->trails()) {
    if (t->pointCount() == 0 || !inMask(camera.cullingMask, t->object().layer())) continue;
    BlendedDraw d;
    d.kind = BlendedDraw::Kind::Trail;
    d.blend = t->additive ? BlendMode::Additive : BlendMode::Transparent;
    d.trail = t;
    blended_.push_back(Blended{glm::dot(t->transform().position() - view.position, view.forward), d, -1, 0});
    ++stats.trails;
    stats.triangles += 2 * t->pointCount();
  }

  // Blended: far to near; neighbouring instances of one mesh share a draw.
  for (std::size_t i = 0; i < blended_.size(); ++i) blended_[i].order = static_cast<int>(i);
  // std::sort is not stable, so the gathering order settles equal depths: meshes, then particles,
  // then trails.
  std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Blended& b : blended_) {
    if (b.draw.kind == BlendedDraw::Kind::Meshes) {
      // Merging looks at the last draw alone, since joining an earlier one would break far to
      // near. Meshes A, A, B, A make three draws, and a particle system or trail in between also
      // ends a run.
      BlendedDraw* last = view.blended.empty() ? nullptr : &view.blended.back();
      if (last && last->kind == BlendedDraw::Kind::Meshes && last->blend == b.draw.blend &&
          last->meshes.mesh == b.draw.meshes.mesh) {
        ++last->meshes.instanceCount;
      } else {
        BlendedDraw d = b.draw;
        // Blended instances follow the opaque ones in the same buffer. The offset is taken before
        // this instance is pushed, and merged ones land right behind it.
        d.meshes.firstInstance = static_cast<int>(view.instances.size());
        view.blended.push_back(d);
      }
      view.instances.push_back(scratch_[static_cast<std::size_t>(b.scratch)]);
    } else {
      view.blended.push_back(b.draw);
    }
  }
  stats.drawCalls += static_cast<int>(view.blended.size());
  pickLights(in, view, planes);
}

void FrameBuilder::pickLights(const FrameInputs& in, ViewPacket& view, const Vec4 planes[6]) {
  // Without a lit directional light the view keeps a black sun pointing straight down.
  view.sunColor = Vec3(0.0f);
  view.sunDirection = Vec3(0.0f, -1.0f, 0.0f);
  view.pointCount = 0;
  float sunStrength = -1.0f;
  lightOrder_.clear();
  const auto& lights = in.registry->lights();
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const Light& l = *lights[i];
    if (l.intensity <= 0.0f) continue;
    if (l.lightType == LightType::Directional) {
      if (l.intensity > sunStrength) {  // the brightest directional light is the sun
        sunStrength = l.intensity;
        view.sunDirection = glm::normalize(l.transform().forward());
        view.sunColor = Vec3(l.color) * l.intensity;
      }
      continue;
    }
    const Vec3 p = l.transform().position();
    if (!sphereVisible(planes, p, l.range)) continue;
    // Ranks by distance to the edge of the light's reach, negative when the camera is inside it. A
    // light 20 away with range 15 scores 5 and beats one 10 away with range 2, which scores 8.
    lightOrder_.emplace_back(glm::distance(p, view.position) - l.range, static_cast<int>(i));
  }
  // The lights nearest the camera win the few shader slots.
  const std::size_t keep = std::min<std::size_t>(lightOrder_.size(), kMaxPointLights);
  // Orders just the entries that are kept; equal scores go to the light registered at the lower
  // index.
  std::partial_sort(lightOrder_.begin(), lightOrder_.begin() + static_cast<std::ptrdiff_t>(keep),
                    lightOrder_.end());
  for (std::size_t k = 0; k < keep; ++k) {
    const Light& l = *lights[static_cast<std::size_t>(lightOrder_[k].second)];
    view.points[k] = PointLightData{l.transform().position(), l.range, Vec3(l.color) * l.intensity};
  }
  // Slots from this count on are not cleared and may hold lights of an earlier frame.
  view.pointCount = static_cast<int>(keep);
}

}  // namespace dl
