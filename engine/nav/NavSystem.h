#pragma once
// The navigation module in the frame: holds the active navmesh and one DetourCrowd, steers all
// agents once per frame (frame hook, scaled delta; nothing moves at time scale 0) and writes
// their poses back. Constructing it joins the world as a system and as the NavSystem service;
// destroy it before the world.
//
// The mesh belongs to the scene that was active when it was set: loading another scene drops
// it (agents leave the crowd and rejoin, re-planning, when the next mesh arrives). Set the
// next scene's mesh from a scene-loaded listener or from the scene's own objects.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavDebugDraw.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace dl {

class NavAgent;
class NavCache;

struct NavSystemConfig {
  int maxAgents = 256;
  // The crowd's spatial grid and its search box for placing agents scale with this.
  float maxAgentRadius = 1.0f;
  // Half extents searched around a destination for the nearest mesh point.
  Vec3 destinationSearchExtents{10.0f, 10.0f, 10.0f};
  float separationWeight = 2.0f;
};

class NavSystem final : public FrameSystem {
 public:
  explicit NavSystem(World& world, NavSystemConfig config = {});
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  // Makes `mesh` the active one (nullptr clears it). False if the crowd could not be set up.
  bool setNavMesh(std::unique_ptr<NavMesh> mesh);
  void clearNavMesh() { setNavMesh(nullptr); }
  NavBuildReport bakeFromTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                                   const NavSettings& settings = {});
  // Through the disk cache entry `cacheName` (see NavMeshBuilder::buildCached).
  NavBuildReport bakeFromTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                                   const NavSettings& settings, std::uint64_t geometryHash,
                                   const NavCache& cache, std::string_view cacheName);
  const NavMesh* navMesh() const { return mesh_.get(); }
  const NavSystemConfig& config() const { return config_; }
  int agentCount() const { return static_cast<int>(agents_.size()); }

  // Debug lines, rebuilt in the draw hook while either kind is switched on.
  void setDebugDraw(bool meshEdges, bool agentPaths);
  const std::vector<NavDebugLine>& debugLines() const { return lines_; }

  void frame(World& world) override;
  void draw(World& world) override;
  void sceneLoaded(World& world, Scene& scene) override;

 private:
  friend class NavAgent;
  struct Crowd;

  void add(NavAgent& agent);
  void remove(NavAgent& agent);
  void join(NavAgent& agent, const Vec3& position);
  void leave(NavAgent& agent);
  bool plan(NavAgent& agent);
  void steer(NavAgent& agent, int pathCount, bool complete);
  void halt(NavAgent& agent);
  bool place(NavAgent& agent, const Vec3& position);
  void sendParams(NavAgent& agent);
  void follow(NavAgent& agent, float dt);
  bool onMesh(const NavAgent& agent) const;
  bool corners(const NavAgent& agent, std::vector<Vec3>& out) const;

  World& world_;
  NavSystemConfig config_;
  std::unique_ptr<NavMesh> mesh_;
  const Scene* meshScene_ = nullptr;
  std::unique_ptr<Crowd> crowd_;
  std::vector<NavAgent*> agents_;
  int inCrowd_ = 0;
  bool crowdFullLogged_ = false;
  bool drawMesh_ = false;
  bool drawPaths_ = false;
  std::vector<NavDebugLine> meshLines_;  // cached per mesh
  std::vector<NavDebugLine> lines_;
  std::vector<Vec3> scratch_;
};

}  // namespace dl
