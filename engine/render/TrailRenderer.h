#pragma once
// A fading ribbon behind a moving object (tracers, rockets, thrown knives). Points are kept in a
// fixed ring, so a trail never allocates; the ribbon always reaches the object's current spot.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

struct TrailPoint {
  Vec3 position{0.0f};
  float born = 0.0f;  // scaled game time
};

class TrailRenderer : public Behaviour {
  DL_COMPONENT(TrailRenderer)
 public:
  static constexpr int kMaxPoints = 64;

  float lifetime = 0.25f;    // seconds a point stays (data field "time")
  float startWidth = 0.06f;  // at the object
  float endWidth = 0.0f;     // at the oldest point
  Color startColor{1.0f, 0.92f, 0.7f, 1.0f};
  Color endColor{1.0f, 0.8f, 0.5f, 0.0f};
  float minVertexDistance = 0.1f;
  bool additive = true;
  bool emitting = true;

  // Forgets every point (after a pooled object is moved to a new start).
  void clear();
  int pointCount() const { return count_; }
  // Oldest first.
  const TrailPoint& point(int i) const { return points_[static_cast<std::size_t>((head_ + i) % kMaxPoints)]; }
  // Records the current position and drops expired points (done after every frame).
  void record(const Vec3& position, float now);

 protected:
  void onEnable() override;
  void onDisable() override;
  void onAfterFrame() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
  std::array<TrailPoint, kMaxPoints> points_{};
  int head_ = 0;  // index of the oldest point
  int count_ = 0;
};

}  // namespace dl
