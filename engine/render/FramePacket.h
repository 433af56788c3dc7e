#pragma once
// One frame's drawing, worked out on the CPU before any back-end sees it: what each camera
// draws, grouped into draw calls. The GL back-end executes it; the null back-end ignores it; both
// report the counts worked out here.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDrawList.h"

namespace dl {

class ParticleSystem;
class TrailRenderer;
struct RenderSettings;

// Per-instance data exactly as the mesh shader reads it.
// Normals go through rows of the inverse transpose worked out here once per object, not once per
// vertex: a software rasteriser spends most of its time in the vertex stage.
struct MeshInstance {
  Vec4 rows[3];  // the model matrix's top three rows
  // xyz: rows of the normal matrix; w: flags (pattern | unlit << 2 | no fog << 3), pattern
  // scale, pattern strength.
  Vec4 normalRows[3];
  Color tint{1.0f};
};
static_assert(sizeof(MeshInstance) == 112, "instance layout is shared with the shader");

// Instances [firstInstance, firstInstance + instanceCount) of one mesh: one instanced draw.
struct MeshBatch {
  MeshId mesh = kNoMesh;
  BlendMode blend = BlendMode::Opaque;
  int firstInstance = 0;
  int instanceCount = 0;
  float depth = 0.0f;  // the nearest instance's centre along the view: opaque batches go near to far
};

// A blended draw, back to front: a run of mesh instances, a particle system or a trail.
struct BlendedDraw {
  enum class Kind { Meshes, Particles, Trail } kind = Kind::Meshes;
  BlendMode blend = BlendMode::Transparent;
  MeshBatch meshes;
  const ParticleSystem* particles = nullptr;
  const TrailRenderer* trail = nullptr;
};

inline constexpr int kMaxPointLights = 8;

struct PointLightData {
  Vec3 position{0.0f};
  float range = 1.0f;
  Vec3 color{0.0f};  // already times intensity
};

struct ViewPacket {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  CameraClear clear = CameraClear::Sky;
  Color clearColor{0.0f};

  std::vector<MeshInstance> instances;  // opaque batches first, then blended runs
  std::vector<MeshBatch> opaque;
  std::vector<BlendedDraw> blended;
  bool drawLines = false;

  Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec3 sunColor{0.0f};
  PointLightData points[kMaxPointLights];
  int pointCount = 0;
};

struct FramePacket {
  int width = 1;
  int height = 1;
  int viewWidth = 1;  // the 3D views' target: the window's size times the render scale
  int viewHeight = 1;
  // Debug switch: the old frame (sky painted first, meshes grouped by mesh only, lit per pixel),
  // kept as the reference the picture tests hold the normal path to.
  bool referencePath = false;
  float time = 0.0f;              // scaled game time (trails age by it)
  std::vector<ViewPacket> views;  // reused frame to frame; viewCount are live
  int viewCount = 0;
  const RenderSettings* settings = nullptr;
  MeshLibrary* meshes = nullptr;
  const DebugLines* lines = nullptr;
  UiDrawList* ui = nullptr;
  std::vector<UiBatch> uiBatches;
};

}  // namespace dl
