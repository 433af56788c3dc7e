#pragma once
// An agent that walks its object over the navigation mesh. Setting a destination plans the
// path at once (nothing is ever pending); the NavSystem then steers every agent together each
// frame on the scaled clock, keeps them apart, and puts the object's feet on the mesh surface
// with its yaw turned toward where it walks.
//
// Semantics game code relies on:
//  - a destination off the mesh is taken to the nearest mesh point within the system's search
//    box; one with no mesh near it fails (pathStatus Invalid, the agent stands);
//  - an unreachable destination sends the agent to the closest point it can reach, with
//    pathStatus Partial and hasPath false;
//  - the agent stops within stoppingDistance (at least 0.1 m) of the end; arriving
//    ends the path (hasPath false, remainingDistance about 0);
//  - stop() halts at once and keeps the destination; resume() plans again from where it is;
//  - moving the object from outside (or warp) places the agent there and, if it was walking,
//    plans again from the new place;
//  - a disabled agent leaves the crowd and forgets its path; an agent made before the mesh
//    exists joins (and walks to a destination already set) once it does.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class NavSystem;

enum class NavPathStatus {
  None,      // no destination asked for since the last reset
  Complete,  // the destination can be reached
  Partial,   // it cannot; the agent goes as near as it can
  Invalid,   // no path at all (the agent or the destination is off the mesh)
};

class NavAgent : public Behaviour {
  DL_COMPONENT(NavAgent)
 public:
  float speed = 3.5f;           // metres per second at full walk
  float acceleration = 8.0f;    // metres per second squared
  float angularSpeed = 120.0f;  // degrees per second of yaw turning; 0 leaves rotation alone
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 1.8f;
  float baseOffset = 0.0f;  // object origin above the feet

  // False when the agent is not on a mesh yet (the request is kept and made when it joins) or
  // no path could be found.
  bool setDestination(const Vec3& target);
  const Vec3& destination() const { return destination_; }
  void resetPath();

  void stop();
  void resume();
  void setStopped(bool stopped) { stopped ? stop() : resume(); }
  bool isStopped() const { return stopped_; }

  // Places the agent (and its object) at the mesh point nearest `position`; false when no mesh
  // is near (the object still moves there).
  bool warp(const Vec3& position);

  bool isOnNavMesh() const;
  bool hasPath() const { return goal_ && status_ == NavPathStatus::Complete; }
  bool pathPending() const { return false; }
  NavPathStatus pathStatus() const { return status_; }
  // Along the path to where the agent is going; 0 when it stands there or has nowhere to go.
  // Holds its last value while the agent is stopped.
  float remainingDistance() const { return goal_ ? remaining_ : 0.0f; }
  Vec3 velocity() const { return velocity_; }
  // Corners of the path still ahead, from the agent's feet; false when it is not walking one.
  bool pathCorners(std::vector<Vec3>& out) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavSystem;

  NavSystem* system_ = nullptr;
  int slot_ = -1;   // in the system's agent list
  int crowd_ = -1;  // crowd agent index; -1 while outside a crowd
  Vec3 destination_{0.0f};
  bool pending_ = false;  // a destination waits for the agent to join a crowd
  bool goal_ = false;     // heading for moveTarget_ (also while stopped)
  bool moving_ = false;   // the crowd is steering it
  bool stopped_ = false;
  bool avoiding_ = true;  // velocity planning around walls and others; off for the last metre or so
  NavPathStatus status_ = NavPathStatus::None;
  Vec3 moveTarget_{0.0f};  // the destination, or the closest reachable point
  float remaining_ = 0.0f;
  Vec3 velocity_{0.0f};
  unsigned pose_ = 0;  // the transform's pose version after our last write
  // Crowd parameters as last handed over, to notice field changes.
  float sentSpeed_ = -1.0f, sentAcceleration_ = -1.0f, sentRadius_ = -1.0f, sentHeight_ = -1.0f;
};

}  // namespace dl
