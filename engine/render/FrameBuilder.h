#pragma once
// Turns the live drawable components into a frame packet: per camera it culls mesh renderers
// against the view, groups opaque instances by mesh (one instanced draw each, its instances
// and the batches ordered near to far so hidden pixels fail the depth test), sorts blended
// things back to front, picks the lights, and counts what the frame costs. Every buffer is
// kept between frames, so a steady scene builds without allocating.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/FramePacket.h"
#include "engine/render/RenderStats.h"

namespace dl {

inline constexpr float kMinRenderScale = 0.25f;

class RenderRegistry;
struct RenderSettings;

struct FrameInputs {
  RenderRegistry* registry = nullptr;
  MeshLibrary* meshes = nullptr;
  const RenderSettings* settings = nullptr;
  const DebugLines* lines = nullptr;
  UiDrawList* ui = nullptr;
  int width = 1280;
  int height = 720;
  float renderScale = 1.0f;  // of the 3D views; the overlay stays at the full size
  bool referencePath = false;
  float time = 0.0f;
};

class FrameBuilder {
 public:
  RenderStats build(const FrameInputs& in, FramePacket& out);

 private:
  struct Blended {
    float depth;
    BlendedDraw draw;
    int scratch;  // instance in scratch_ for meshes
    int order;    // gathering order: ties keep it, so equal depths never flicker
  };
  void buildView(const FrameInputs& in, Camera& camera, ViewPacket& view, RenderStats& stats);
  void pickLights(const FrameInputs& in, ViewPacket& view, const Vec4 planes[6]);

  std::vector<Camera*> cameras_;
  std::vector<std::pair<std::uint64_t, int>> opaqueKeys_;
  std::vector<MeshInstance> scratch_;
  std::vector<float> scratchDepths_;  // per scratch_ instance: its view depth
  std::vector<Blended> blended_;
  std::vector<std::pair<float, int>> lightOrder_;
  std::vector<std::uint8_t> drawn_;  // per registered mesh renderer: seen by some camera
};

}  // namespace dl
