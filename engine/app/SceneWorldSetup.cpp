/*
 * Builds a navmesh whenever a scene loads and passes debug lines to the renderer. The constructor
 * hooks the object into the world twice: as a frame system, for lateFrame(), and as a scene
 * listener, for bakeNavMesh(). The console commands only switch drawing on in the physics and
 * navigation systems; the lines those produce are picked up later by lateFrame().
 */
#include "engine/app/SceneWorldSetup.h"

#include <vector>

#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/render/DebugLines.h"

namespace dl {

// Only scenes loaded after this point are baked by the listener. It captures this, so the
// destructor has to take it out of the world again.
SceneWorldSetup::SceneWorldSetup(World& world, PhysicsWorld& physics, NavSystem& nav, std::string cacheFolder)
    : world_(world), physics_(physics), nav_(nav), cacheFolder_(std::move(cacheFolder)) {
  world_.addSystem(*this);
  listener_ = world_.addSceneLoadedListener([this](Scene& s) { bakeNavMesh(s); });
}

SceneWorldSetup::~SceneWorldSetup() {
  world_.removeSceneLoadedListener(listener_);
  world_.removeSystem(*this);
}

bool SceneWorldSetup::bakeNavMesh(Scene& scene) {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  // Gathers from the whole world, not just from the scene passed in; the scene supplies only the
  // settings and the name.
  collectStaticTriangles(world_, vertices, indices);
  if (indices.empty()) return false;  // menus and flat UI scenes have nothing to walk on
  const NavSettings settings = NavSettings::fromSceneSettings(scene.settings());
  const NavBuildReport r =
      cacheFolder_.empty()
          ? nav_.bakeFromTriangles(vertices, indices, settings)
          : nav_.bakeFromTriangles(vertices, indices, settings, staticGeometryHash(vertices, indices),
                                   NavCache(cacheFolder_), scene.name());
  if (!r.ok) {
    log::error("navmesh of '{}' could not be built: {}", scene.name(), r.error);
    return false;
  }
  log::info("navmesh of '{}': {} polygons, {} in {:.1f} ms", scene.name(), r.polygonCount,
            r.fromCache ? "loaded" : "baked", r.milliseconds);
  return true;
}

void SceneWorldSetup::lateFrame(World& world) {
  DebugLines* lines = world.service<DebugLines>();
  // Without a DebugLines service there is nowhere to draw, so the frame's lines are skipped.
  if (!lines) return;
  for (const DebugLine& l : physics_.debugLines()) lines->line(l.from, l.to, l.color);
  for (const NavDebugLine& l : nav_.debugLines()) lines->line(l.from, l.to, l.color);
}

// The handlers capture this, so the object must outlive any use of the commands.
void SceneWorldSetup::registerCommands(Console& console) {
  console.addCommand(
      "debug_draw", "debug_draw physics colliders|rays|contacts|all|off | debug_draw nav mesh|paths|all|off",
      "show physics shapes, queries and contacts, or the navmesh and agent paths", [this](CommandCall& c) {
        // Arguments are counted without the command's name: in "debug_draw nav mesh", arg(0) is
        // "nav" and arg(1) is "mesh".
        if (c.argc() != 2) return c.usageError();
        const std::string& what = c.arg(1);
        if (c.arg(0) == "physics") {
          std::uint32_t flags;
          if (what == "colliders")
            flags = kDebugDrawColliders;
          else if (what == "rays")
            flags = kDebugDrawRays;
          else if (what == "contacts")
            flags = kDebugDrawContacts;
          else if (what == "all")
            flags = kDebugDrawAll;
          else if (what == "off")
            flags = kDebugDrawNone;
          else
            return c.usageError();
          // The flags hold just the mode named in this call, so "rays" after "colliders" passes
          // rays alone; "all" is the way to ask for everything.
          physics_.setDebugDraw(flags);
          return CommandResult::success();
        }
        if (c.arg(0) == "nav") {
          if (what != "mesh" && what != "paths" && what != "all" && what != "off") return c.usageError();
          // Two switches, for the mesh and for the paths: "mesh" gives true and false, "all" sets
          // both and "off" clears both.
          nav_.setDebugDraw(what == "mesh" || what == "all", what == "paths" || what == "all");
          return CommandResult::success();
        }
        return c.usageError();
      });
  console.addCommand("navmesh", "navmesh", "print the active navmesh's polygon count (0 without one)",
                     [this](CommandCall& c) {
                       c.print(std::to_string(nav_.navMesh() ? nav_.navMesh()->polygonCount() : 0));
                       return CommandResult::success();
                     });
}

}  // namespace dl
