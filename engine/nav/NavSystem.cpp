/*
 * Moves agents over one navigation mesh with a Detour crowd. Each frame first pushes changed agent
 * fields and outside transform moves into the crowd, then updates it, then copies positions and
 * velocities back to the transforms. Paths are searched here and written straight into the crowd
 * agent's corridor, so a plan takes effect at once. Planning goes through the mesh's shared path
 * buffer, which must be used up before the next search. The crowd refers to the mesh and has to be
 * released before it.
 */
#include "engine/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshImpl.h"

namespace dl {
namespace {

// The crowd's corridors hold 256 polygons; a longer plan is cut and the crowd re-plans the
// rest as the agent nears the cut.
constexpr int kCorridorPolys = 255;
// Below this the crowd's slow approach would take long for little; counts as there.
constexpr float kArriveDistance = 0.1f;
// The final approach, in agent radii, walked without velocity planning.
constexpr float kApproachRadii = 4.0f;
// Moves of the object smaller than this are our own rounding, not someone placing it.
constexpr float kMovedDistance = 1e-3f;

// Keeps a stopping distance of zero from demanding an exact hit: 0 becomes 0.1, while 0.5 stays
// 0.5.
float arriveDistance(const NavAgent& a) {
  return std::max(a.stoppingDistance, kArriveDistance);
}

Vec3 feetOf(const NavAgent& a, const Vec3& objectPosition) {
  return objectPosition - Vec3(0.0f, a.baseOffset, 0.0f);
}

// Turns the shorter way round. From 170 to -170 the difference is -340; adding 540 gives 200, and
// taking off 180 leaves +20, so the turn crosses 180 instead of going back 340. The offset also
// keeps fmod's input positive for angles from atan2.
float yawTowards(float current, float target, float maxStep) {
  float delta = std::fmod(target - current + 540.0f, 360.0f) - 180.0f;
  return current + std::clamp(delta, -maxStep, maxStep);
}

}  // namespace

// Owns the Detour crowd, so an early return during setup frees it as well.
struct NavSystem::Crowd {
  dtCrowd* crowd = nullptr;
  ~Crowd() { dtFreeCrowd(crowd); }
};

NavSystem::NavSystem(World& world, NavSystemConfig config) : world_(world), config_(config) {
  config_.maxAgents = std::max(1, config_.maxAgents);
  config_.maxAgentRadius = std::max(0.05f, config_.maxAgentRadius);
  agents_.reserve(static_cast<std::size_t>(config_.maxAgents));
  scratch_.reserve(NavMesh::Impl::kMaxCorners);
  world_.addSystem(*this);
  world_.provide<NavSystem>(this);
  // Agents that went live before the system existed.
  for (NavAgent* a : world_.findObjectsOfType<NavAgent>())
    if (a->isActiveAndEnabled() && !a->system_) add(*a);
}

// Agents can outlive the system, so their links back to it are cut first. They are not removed
// from the crowd one by one because the whole crowd is freed, and that happens before the mesh
// member is destroyed.
NavSystem::~NavSystem() {
  for (NavAgent* a : agents_) {
    a->system_ = nullptr;
    a->slot_ = -1;
    a->crowd_ = -1;
    a->moving_ = false;
  }
  agents_.clear();
  crowd_.reset();
  world_.removeSystem(*this);
  // Withdraws the service only if it is still this instance, leaving a replacement registered.
  if (world_.service<NavSystem>() == this) world_.provide<NavSystem>(nullptr);
}

// ---- the mesh -------------------------------------------------------------------------------

bool NavSystem::setNavMesh(std::unique_ptr<NavMesh> mesh) {
  // The crowd points into the old mesh: everyone leaves before it goes.
  for (NavAgent* a : agents_)
    if (a->crowd_ >= 0) leave(*a);
  crowd_.reset();
  mesh_ = std::move(mesh);
  // The cached edge lines belong to the old mesh; emptying them makes draw() rebuild them from the
  // new one.
  meshLines_.clear();
  lines_.clear();
  // Remembered so that sceneLoaded() can tell a mesh made for the loaded scene from one left over
  // from another.
  meshScene_ = mesh_ ? &world_.activeScene() : nullptr;
  if (!mesh_) return true;

  // Held locally until init succeeds. On failure crowd_ stays null, which the other methods read
  // as having no crowd, and plans requested meanwhile are kept as pending.
  auto crowd = std::make_unique<Crowd>();
  crowd->crowd = dtAllocCrowd();
  if (!crowd->crowd || !crowd->crowd->init(config_.maxAgents, config_.maxAgentRadius, mesh_->impl().mesh)) {
    log::error("navigation: the crowd could not be set up for {} agents", config_.maxAgents);
    return false;
  }
  // Light velocity sampling (one refinement step): enough to pass each other head-on, and a
  // hundred agents stay near a tenth of a millisecond a frame.
  dtObstacleAvoidanceParams avoid{};
  avoid.velBias = 0.5f;
  avoid.weightDesVel = 2.0f;
  avoid.weightCurVel = 0.75f;
  avoid.weightSide = 0.75f;
  avoid.weightToi = 2.5f;
  avoid.horizTime = 2.5f;
  avoid.gridSize = 33;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  // Slot 0 is the one sendParams() selects through obstacleAvoidanceType; the two must agree.
  crowd->crowd->setObstacleAvoidanceParams(0, &avoid);
  crowd_ = std::move(crowd);
  crowdFullLogged_ = false;
  // Leaving the old crowd did not clear goals, so join() plans them again on the new mesh.
  for (NavAgent* a : agents_) join(*a, feetOf(*a, a->transform().position()));
  return true;
}

NavBuildReport NavSystem::bakeFromTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                                            const NavSettings& settings) {
  NavBuildReport report;
  auto mesh = NavMeshBuilder(settings).build(vertices, indices, &report);
  // The bake may have succeeded and filled the report, so a crowd failure has to overwrite its
  // result.
  if (mesh && !setNavMesh(std::move(mesh))) {
    report.ok = false;
    report.error = "crowd setup failed";
  }
  return report;
}

NavBuildReport NavSystem::bakeFromTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                                            const NavSettings& settings, std::uint64_t geometryHash,
                                            const NavCache& cache, std::string_view cacheName) {
  NavBuildReport report;
  auto mesh =
      NavMeshBuilder(settings).buildCached(vertices, indices, geometryHash, cache, cacheName, &report);
  if (mesh && !setNavMesh(std::move(mesh))) {
    report.ok = false;
    report.error = "crowd setup failed";
  }
  return report;
}

void NavSystem::sceneLoaded(World&, Scene& scene) {
  if (!mesh_ || meshScene_ == &scene) return;
  log::info("navigation: mesh dropped as scene '{}' loaded", scene.name());
  clearNavMesh();
}

// ---- agents joining and leaving -------------------------------------------------------------

void NavSystem::add(NavAgent& agent) {
  agent.system_ = this;
  // slot_ is the agent's index in agents_, which lets remove() find it without a search.
  agent.slot_ = static_cast<int>(agents_.size());
  agents_.push_back(&agent);
  if (crowd_) join(agent, feetOf(agent, agent.transform().position()));
}

// Fills the gap with the last agent instead of shifting the rest: with five agents, removing slot
// 1 moves the agent from slot 4 into it and updates its slot_. The order of agents_ is therefore
// not stable, and removing during a loop over it would skip or repeat entries.
void NavSystem::remove(NavAgent& agent) {
  if (agent.crowd_ >= 0) leave(agent);
  const auto slot = static_cast<std::size_t>(agent.slot_);
  if (slot < agents_.size() && agents_[slot] == &agent) {
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = agent.slot_;
    agents_.pop_back();
  }
  agent.system_ = nullptr;
  agent.slot_ = -1;
  agent.pending_ = false;
  agent.goal_ = false;
  agent.remaining_ = 0.0f;
}

// Needs a live crowd and an agent that holds a crowd index. Sends the complete parameter set,
// since the crowd replaces all of it.
void NavSystem::sendParams(NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  // Both ranges scale with the agent: a radius of 0.5 looks for neighbours within 4 and shortens
  // its path within 15.
  p.collisionQueryRange = p.radius * 8.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = config_.separationWeight;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (a.avoiding_) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = &a;
  crowd_->crowd->updateAgentParameters(a.crowd_, &p);
  // The raw fields are remembered, not the clamped ones. A speed of -1 is sent as 0 but stored as
  // -1, so frame() doesn't see a difference and resend it every time.
  a.sentSpeed_ = a.speed;
  a.sentAcceleration_ = a.acceleration;
  a.sentRadius_ = a.radius;
  a.sentHeight_ = a.height;
}

void NavSystem::join(NavAgent& agent, const Vec3& feet) {
  // Size is enough to add the agent; sendParams() supplies the rest once the index is known.
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, agent.radius);
  p.height = std::max(0.01f, agent.height);
  const int idx = inCrowd_ < config_.maxAgents ? crowd_->crowd->addAgent(floats(feet), &p) : -1;
  if (idx < 0) {
    if (!crowdFullLogged_)
      log::warn("navigation: crowd full ({} agents); '{}' stays off the mesh", config_.maxAgents,
                agent.object().name());
    crowdFullLogged_ = true;
    return;
  }
  agent.crowd_ = idx;
  ++inCrowd_;
  sendParams(agent);
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(idx);
  Transform& t = agent.transform();
  // An agent that found a polygon snaps to the mesh. Otherwise it keeps its crowd slot but stays
  // at the requested position.
  const Vec3 placed = ag->state == DT_CROWDAGENT_STATE_WALKING ? toVec3(ag->npos) : feet;
  t.setPosition(placed + Vec3(0.0f, agent.baseOffset, 0.0f));
  // Taken after the write, so frame() doesn't mistake this placement for an outside move.
  agent.pose_ = t.poseVersion();
  agent.velocity_ = Vec3(0.0f);
  agent.moving_ = false;
  // Resumes a destination set before there was a crowd, or one that survived a mesh change or
  // teleport.
  if (agent.pending_ || agent.goal_) plan(agent);
}

// Leaves goal_ and pending_ alone so that a later join() can plan again; remove() clears them
// itself.
void NavSystem::leave(NavAgent& agent) {
  crowd_->crowd->removeAgent(agent.crowd_);
  --inCrowd_;
  agent.crowd_ = -1;
  agent.moving_ = false;
  agent.velocity_ = Vec3(0.0f);
}

// Teleports by leaving and joining again, which drops the old corridor and may change the crowd
// index. Leaving first frees a slot, so this also works in a full crowd. Without a crowd slot only
// the transform moves.
bool NavSystem::place(NavAgent& agent, const Vec3& feet) {
  if (!crowd_ || agent.crowd_ < 0) {
    agent.transform().setPosition(feet + Vec3(0.0f, agent.baseOffset, 0.0f));
    agent.pose_ = agent.transform().poseVersion();
    return false;
  }
  leave(agent);
  join(agent, feet);
  return agent.isOnNavMesh();
}

// ---- planning -------------------------------------------------------------------------------

bool NavSystem::plan(NavAgent& agent) {
  // Not a failure yet: the destination waits until join() gives the agent a place in the crowd.
  if (!crowd_ || agent.crowd_ < 0) {
    agent.pending_ = true;
    return false;
  }
  agent.pending_ = false;
  // Failure also halts the agent, so it doesn't keep following its previous path.
  auto fail = [&] {
    agent.status_ = NavPathStatus::Invalid;
    agent.goal_ = false;
    agent.remaining_ = 0.0f;
    halt(agent);
    return false;
  };
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowd_);
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return fail();
  const NavMesh::Impl& m = mesh_->impl();
  Vec3 end;
  const dtPolyRef endRef = m.nearest(agent.destination_, config_.destinationSearchExtents, end);
  if (!endRef) return fail();
  const Vec3 start = toVec3(ag->npos);
  bool complete = false;
  // The search starts from the polygon the crowd already has the agent on. Its result lies in the
  // mesh's shared buffer, which straightPath() and steer() read below, so no other path search may
  // run in between.
  const int n = m.pathPolys(ag->corridor.getFirstPoly(), endRef, start, end, complete);
  if (!n) return fail();
  Vec3 target = end;
  // The destination can't be reached, so the goal becomes the point nearest to it on the last
  // polygon the search got to.
  if (!complete) {
    float closest[3];
    if (dtStatusFailed(m.query->closestPointOnPoly(m.polys[n - 1], floats(end), closest, nullptr)))
      return fail();
    target = toVec3(closest);
  }
  agent.status_ = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
  agent.moveTarget_ = target;
  agent.goal_ = true;
  scratch_.clear();
  agent.remaining_ = m.straightPath(start, target, m.polys, n, scratch_);
  if (agent.remaining_ <= arriveDistance(agent)) {
    agent.goal_ = false;  // already there
    halt(agent);
    return true;
  }
  // A stopped agent keeps its goal, status and remaining distance, but the crowd gets no corridor
  // to follow.
  if (agent.stopped_) {
    halt(agent);
    return true;
  }
  steer(agent, n, complete);
  return true;
}

// Hands the plan just made (in the mesh's path buffer) to the crowd as the agent's corridor,
// the way the crowd stores a finished search of its own.
void NavSystem::steer(NavAgent& agent, int pathCount, bool complete) {
  const NavMesh::Impl& m = mesh_->impl();
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowd_);
  // With a path of 400 polygons the corridor gets the first 255 and ends at the point of the last
  // of these closest to the goal. targetRef still names polygon 400, and that mismatch is what
  // makes the crowd search again near the cut.
  const int n = std::min(pathCount, kCorridorPolys);
  float corridorEnd[3];
  dtVcopy(corridorEnd, floats(agent.moveTarget_));
  if (n < pathCount)
    m.query->closestPointOnPoly(m.polys[n - 1], floats(agent.moveTarget_), corridorEnd, nullptr);
  ag->corridor.setCorridor(corridorEnd, m.polys, n);
  // Drops the cached nearby walls so they are collected again for the new corridor.
  ag->boundary.reset();
  ag->partial = !complete;
  ag->targetRef = m.polys[pathCount - 1];
  dtVcopy(ag->targetPos, floats(agent.moveTarget_));
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  // Marks the target as already resolved, so the crowd follows this corridor without queuing a
  // search of its own.
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  agent.moving_ = true;
  // The previous trip may have ended with avoidance switched off for its final approach.
  if (!agent.avoiding_) {
    agent.avoiding_ = true;
    sendParams(agent);
  }
}

// Works without a crowd too. goal_ is left to the caller, because a stopped agent keeps its goal
// while one that has arrived does not.
void NavSystem::halt(NavAgent& agent) {
  agent.moving_ = false;
  agent.velocity_ = Vec3(0.0f);
  if (!crowd_ || agent.crowd_ < 0) return;
  crowd_->crowd->resetMoveTarget(agent.crowd_);
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowd_);
  // Zeroed directly so the agent stops at once instead of braking at its acceleration limit.
  dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
  dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
  dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
}

// ---- the frame ------------------------------------------------------------------------------

void NavSystem::frame(World& world) {
  if (!crowd_) return;
  const float dt = static_cast<float>(world.time().deltaTime);
  if (dt <= 0.0f) return;  // paused: not even the crowd's separation may move anyone
  for (NavAgent* a : agents_) {
    if (a->crowd_ < 0) {
      // Left out when the crowd was full; a slot may have come free since.
      if (inCrowd_ < config_.maxAgents) join(*a, feetOf(*a, a->transform().position()));
      continue;
    }
    // The agent's fields can be changed at any time, so they are compared with what was last sent.
    if (a->speed != a->sentSpeed_ || a->acceleration != a->sentAcceleration_ || a->radius != a->sentRadius_ ||
        a->height != a->sentHeight_)
      sendParams(*a);
    const Transform& t = a->transform();
    // The version is a cheap first test; the distance test then separates real displacement from a
    // write that left the feet in place, which is only recorded. Moving an agent re-plans its goal
    // from the new spot.
    if (t.poseVersion() == a->pose_) continue;
    const Vec3 feet = feetOf(*a, t.position());
    if (glm::length(feet - toVec3(crowd_->crowd->getAgent(a->crowd_)->npos)) > kMovedDistance)
      place(*a, feet);
    else
      a->pose_ = t.poseVersion();
  }
  // Runs after all agents are synchronised and before any is read back, so they all move from the
  // same state.
  crowd_->crowd->update(dt, nullptr);
  for (NavAgent* a : agents_)
    if (a->crowd_ >= 0) follow(*a, dt);
}

void NavSystem::follow(NavAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowd_);
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
    agent.velocity_ = Vec3(0.0f);
    return;
  }
  const Vec3 feet = toVec3(ag->npos);
  // Separation can still nudge a stopped agent: its position is followed, but its reported
  // velocity stays zero.
  agent.velocity_ = agent.stopped_ ? Vec3(0.0f) : toVec3(ag->vel);
  Transform& t = agent.transform();
  // Only real moves touch the pose, so others watching pose versions see standing agents rest.
  const Vec3 placed = feet + Vec3(0.0f, agent.baseOffset, 0.0f);
  if (t.position() != placed) t.setPosition(placed);
  const Vec3 v = agent.velocity_;
  // The limit is a squared speed, so below 0.1 the heading is kept rather than chasing tiny
  // movements.
  if (agent.angularSpeed > 0.0f && v.x * v.x + v.z * v.z > 0.01f) {
    const Vec3 f = t.rotation() * kForward;
    const float current = glm::degrees(std::atan2(f.x, f.z));
    const float target = glm::degrees(std::atan2(v.x, v.z));
    const float yaw = yawTowards(current, target, agent.angularSpeed * dt);
    // The new rotation is built from yaw alone, so any tilt is lost when the agent turns.
    if (std::abs(yaw - current) > 0.01f) t.setRotation(angleAxisDegrees(yaw, kUp));
  }
  agent.pose_ = t.poseVersion();
  if (!agent.moving_) return;

  // What is left: the corners ahead, then whatever lies past the corridor's end.
  float left = 0.0f;
  Vec3 from = feet;
  // The crowd keeps only the next few corners. If these are 3 and 4 apart and the corridor ends 5
  // further on, 12 is left; the stretches past the known corners are straight lines, so the total
  // is an estimate on long paths.
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = toVec3(&ag->cornerVerts[i * 3]);
    left += glm::length(c - from);
    from = c;
  }
  const bool cornersReachEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
  const Vec3 corridorEnd = toVec3(ag->corridor.getTarget());
  if (!cornersReachEnd) left += glm::length(corridorEnd - from);
  const float beyond = glm::length(agent.moveTarget_ - corridorEnd);
  left += beyond;
  agent.remaining_ = left;
  // True only when the corridor really ends at the goal. A cut corridor or a search still in
  // progress fails, so an agent can't arrive at a cut.
  const bool onLastStretch = ag->targetState == DT_CROWDAGENT_TARGET_VALID && cornersReachEnd &&
                             beyond < kMovedDistance && ag->corridor.getLastPoly() == ag->targetRef;
  if (onLastStretch && left <= arriveDistance(agent)) {
    halt(agent);
    agent.goal_ = false;
    return;
  }
  // Velocity planning shies away from the mesh edge, so a goal on an edge (the nearest point
  // to somewhere off the mesh, the closest reachable one) would never be reached: the final
  // approach goes straight in, still pushed apart from others by separation.
  const bool approaching = onLastStretch && left < kApproachRadii * agent.radius;
  // Equality means the flag is out of date, as avoidance should be on exactly when not
  // approaching. With a radius of 0.5 it goes off within 2 of the goal, and parameters are sent
  // only on that change.
  if (approaching == agent.avoiding_) {
    agent.avoiding_ = !approaching;
    sendParams(agent);
  }
}

// ---- debug lines ----------------------------------------------------------------------------

void NavSystem::setDebugDraw(bool meshEdges, bool agentPaths) {
  drawMesh_ = meshEdges;
  drawPaths_ = agentPaths;
  // draw() returns early when both are off, so the last lines would otherwise remain.
  if (!drawMesh_ && !drawPaths_) lines_.clear();
}

void NavSystem::draw(World&) {
  if (!drawMesh_ && !drawPaths_) return;
  lines_.clear();
  if (drawMesh_ && mesh_) {
    // Mesh edges are collected once per mesh and copied each time, while agent paths are worked
    // out afresh.
    if (meshLines_.empty()) appendNavMeshEdges(*mesh_, meshLines_);
    lines_.insert(lines_.end(), meshLines_.begin(), meshLines_.end());
  }
  if (drawPaths_)
    for (const NavAgent* a : agents_)
      if (corners(*a, scratch_)) appendNavPath(scratch_, navcolors::kPath, lines_);
}

bool NavSystem::onMesh(const NavAgent& agent) const {
  return crowd_ && agent.crowd_ >= 0 &&
         crowd_->crowd->getAgent(agent.crowd_)->state == DT_CROWDAGENT_STATE_WALKING;
}

// Empties the output even when it returns false. The path runs from the agent's current position
// to the corridor's end, which for a cut plan lies short of the goal.
bool NavSystem::corners(const NavAgent& agent, std::vector<Vec3>& out) const {
  out.clear();
  if (!crowd_ || agent.crowd_ < 0 || !agent.moving_) return false;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowd_);
  const dtPathCorridor& c = ag->corridor;
  if (c.getPathCount() <= 0) return false;
  // Reads the agent's own corridor, since the mesh's shared buffer may hold another agent's
  // search.
  mesh_->impl().straightPath(toVec3(ag->npos), toVec3(c.getTarget()), c.getPath(), c.getPathCount(), out);
  return !out.empty();
}

}  // namespace dl
