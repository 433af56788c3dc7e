#pragma once
// A fixed camera path through the loaded map for the window benchmark: an ellipse round the
// middle of the map's drawn objects (their 20th to 80th percentiles), at the eye height of the
// game's camera, looking ahead and inward, one lap over a set number of frames. It moves the
// main camera through the renderer, so the player's own moves and looks change nothing drawn.
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace dl {

class Renderer;

class BenchCameraPath : public FrameSystem {
 public:
  BenchCameraPath(World& world, Renderer& renderer);
  ~BenchCameraPath() override;
  BenchCameraPath(const BenchCameraPath&) = delete;
  BenchCameraPath& operator=(const BenchCameraPath&) = delete;

  // Starts a lap of `frames` frames over the current map; false when nothing is drawn to span.
  bool start(int frames);
  void stop();
  bool running() const { return frames_ > 0; }

  // The pose at `phase` (0..1) of the lap over the extent last measured.
  void pose(float phase, Vec3& position, Quat& rotation) const;

  void frame(World& world) override;
  void sceneLoaded(World&, Scene&) override { stop(); }

 private:
  World& world_;
  Renderer& renderer_;
  Vec3 center_{0.0f};
  Vec2 radius_{1.0f};
  float eyeHeight_ = 1.7f;
  int frames_ = 0;
  int frame_ = 0;
};

}  // namespace dl
