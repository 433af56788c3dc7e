#pragma once
// A baked navigation mesh and the queries game code asks of it. Queries reuse buffers held by
// the mesh, so they are cheap to repeat and allocate nothing beyond the caller's output vector
// growing; they are not for use from several threads at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavSettings.h"

namespace dl {

struct NavRaycastHit {
  bool hit = false;       // a mesh edge stopped the ray before its end
  float fraction = 1.0f;  // of the way from start to end where it stopped
  Vec3 position{0.0f};    // where it stopped, on the mesh
  Vec3 normal{0.0f};      // of the edge it hit (horizontal)
};

class NavMesh {
 public:
  // Half extents of the box searched around a point for the mesh: generous sideways so a point
  // inside a crate finds the floor around it, taller so a point at chest height finds the floor.
  static constexpr Vec3 kSearchExtents{2.0f, 4.0f, 2.0f};

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavSettings& settings() const;
  int polygonCount() const;
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;

  // Closest point of the mesh inside the search box around `point`.
  std::optional<Vec3> nearestPoint(const Vec3& point, const Vec3& searchExtents = kSearchExtents) const;
  // True when `point` lies over a polygon and within `maxVerticalDistance` of its surface.
  bool isOnMesh(const Vec3& point, float maxVerticalDistance = 0.5f) const;
  // Corners of the straight path from `from` to `to`, both snapped onto the mesh (start and end
  // included). False and no corners when either end is off the mesh or `to` cannot be reached.
  bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                const Vec3& searchExtents = kSearchExtents) const;
  std::vector<Vec3> findPath(const Vec3& from, const Vec3& to) const;
  // A point spread evenly over the mesh area; `unit` returns numbers in [0, 1).
  std::optional<Vec3> randomPoint(const std::function<float()>& unit) const;
  // Walks from `from` toward `to` along the mesh surface; stops at the first boundary edge.
  // Nothing is hit (and the start is not on the mesh) when the start finds no mesh.
  std::optional<NavRaycastHit> raycast(const Vec3& from, const Vec3& to,
                                       const Vec3& searchExtents = kSearchExtents) const;

  // Cache form: the mesh's own bytes. `fromBytes` checks the layout and never trusts sizes it
  // has not verified; on failure it returns nullptr and says why.
  std::vector<std::uint8_t> toBytes() const;
  static std::unique_ptr<NavMesh> fromBytes(std::span<const std::uint8_t> bytes, const NavSettings& settings,
                                            std::string* why = nullptr);

  // Module use (builder, crowd, debug drawing): the library objects behind the mesh.
  struct Impl;
  Impl& impl() const { return *impl_; }
  explicit NavMesh(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
