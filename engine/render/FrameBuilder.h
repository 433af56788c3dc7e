#pragma once
// Turns the live drawable components into a frame packet: per camera it culls mesh renderers
// against the view, groups opaque instances by mesh (one instanced draw each), sorts blended
// things back to front, picks the lights, and counts what the frame costs. Every buffer is
// kept between frames, so a steady scene builds without allocating.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/FramePacket.h"
#include "engine/render/RenderStats.h"

namespace dl {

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
  std::vector<Blended> blended_;
  std::vector<std::pair<float, int>> lightOrder_;
  std::vector<std::uint8_t> drawn_;  // per registered mesh renderer: seen by some camera
};

}  // namespace dl
