#pragma once
// The physics of one World: steps the simulation at every fixed step, moves dynamic bodies'
// transforms, reports contacts and triggers to behaviours, and answers ray, sweep and overlap
// queries. Construct one after the World (it registers itself as a frame system and as the
// service world.service<PhysicsWorld>()) and destroy it before the World.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace dl {

class Collider;

namespace phys {
class BulletScene;
}

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld : public FrameSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }

  // (0, -9.81, 0) unless set.
  void setGravity(const Vec3& gravity);
  Vec3 gravity() const;

  // The collision matrix: whether colliders on these two layers touch. All pairs do at first.
  // Queries are filtered by their own masks, not by this matrix.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // Queries first bring Bullet up to date with moved, teleported, enabled and disabled objects.
  // That costs a pass over the simulated objects per query; with auto sync off, queries see the
  // world as of the last step or syncTransforms().
  void setAutoSyncTransforms(bool on);
  bool autoSyncTransforms() const;
  void syncTransforms();

  // Rays ignore colliders they start inside and trigger colliders unless queryTriggers is set.
  // `ignore` leaves one collider out (a mover's own, whose shape a sweep starts in).
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = kInfiniteDistance,
                                    LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = false,
                                    const Collider* ignore = nullptr);
  std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to,
                                     LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = false,
                                     const Collider* ignore = nullptr);
  // Every collider the ray crosses (nearest hit on each), nearest first. `hits` is cleared.
  void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                  LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = kInfiniteDistance,
                                     LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  // Colliders touching or inside the sphere, in the order they were first registered (stable
  // from run to run). `colliders` is cleared.
  void overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders,
                     LayerMask layerMask = kAllLayers, bool queryTriggers = false);
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                       bool queryTriggers = false);
  // The first collider a moving sphere or capsule meets; `distance` is how far the shape moved.
  std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       LayerMask layerMask = kDefaultRaycastLayers,
                                       bool queryTriggers = false, const Collider* ignore = nullptr);
  // The capsule runs between the centres of its end spheres, point1 and point2.
  std::optional<RaycastHit> capsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                        const Vec3& direction, float maxDistance = kInfiniteDistance,
                                        LayerMask layerMask = kDefaultRaycastLayers,
                                        bool queryTriggers = false, const Collider* ignore = nullptr);

  // Debug drawing (DebugDrawFlags). Lines gather over a frame and are dropped when the next
  // frame starts; the renderer reads them in its draw step.
  void setDebugDraw(std::uint32_t flags);
  std::uint32_t debugDraw() const;
  const std::vector<DebugLine>& debugLines() const;
  void clearDebugLines();

  // Bullet collision objects taking part in the simulation right now.
  int simulatedObjectCount() const;

  void input(World& world) override;
  void physicsStep(World& world, double stepSeconds) override;
  void lateFrame(World& world) override;

  // Engine use: the module's Bullet side.
  phys::BulletScene& scene() { return *scene_; }

 private:
  World& world_;
  std::unique_ptr<phys::BulletScene> scene_;
};

}  // namespace dl
