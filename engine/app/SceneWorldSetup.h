#pragma once
// What every loaded scene gets from the engine beyond its objects: a navmesh baked from its
// static colliders (cached on disk), and the physics and navigation debug drawing the console
// switches on.
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace dl {

class Console;
class PhysicsWorld;
class NavSystem;

class SceneWorldSetup : public FrameSystem {
 public:
  SceneWorldSetup(World& world, PhysicsWorld& physics, NavSystem& nav, std::string cacheFolder);
  ~SceneWorldSetup() override;

  // Bakes (or loads) the navmesh of the active scene's static colliders; false without any.
  bool bakeNavMesh(Scene& scene);
  void registerCommands(Console& console);

  // Copies this frame's physics and navigation lines into the renderer's debug lines.
  void lateFrame(World& world) override;

 private:
  World& world_;
  PhysicsWorld& physics_;
  NavSystem& nav_;
  std::string cacheFolder_;
  int listener_ = 0;
};

}  // namespace dl
