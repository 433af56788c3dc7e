// The stress workload: enemies walking navmesh paths with sliding capsule moves and sight
// rays, projectiles fired at a point and re-fired on a hit or after 3 s, one overlap per frame.
// Prints one line of figures per configuration (see docs/stress-workload.md).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "bench/stress/StressLevel.h"
#include "bench/stress/StressRandom.h"
#include "engine/core/Contact.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/Physics.h"

namespace dl::stress {
namespace {

// For each configuration, main calls run, which builds the level, bakes a navmesh from it, places
// the actors and then times frames in two parts: the workload's own queries and moves (logic), and
// world.tick (step). Contacts raised during a tick set flags on the shots, and the next frame's
// logic reads them. Every actor draws from its own numbered random stream under one seed, so how
// often one draws does not shift the numbers another gets. The results go into Figures, which
// print writes as one line.
constexpr int kWorldLayer = 0;
constexpr int kEnemyLayer = 8;
constexpr int kProjLayer = 9;
constexpr double kDt = 1.0 / 60.0;
const Vec3 kPlayer{0.0f, 1.5f, 0.0f};

// Carries a contact from the physics step to the logic. The flag stays set until fire clears it,
// so several contacts in one step count as one hit.
class Shot : public Behaviour {
  DL_COMPONENT(Shot)
 public:
  bool touched = false;

 protected:
  void onContact(const Contact&) override { touched = true; }
};
DL_REGISTER_COMPONENT(Shot, Behaviour) {}

// centre is the position the logic works from; moveAndSlide changes it and then copies it to the
// transform. path and next hold the route and the corner being walked to, and a next at or past
// the end means a new route is needed.
struct Enemy {
  Stream rng{0, 0};
  SceneObject* object = nullptr;
  CapsuleCollider* collider = nullptr;
  Vec3 centre{0.0f};
  float vy = 0.0f;
  std::vector<Vec3> path;
  std::size_t next = 0;
  // Far enough back that the 600-frame test in run already holds at frame 0.
  int lastQuery = -100000;
};

// age counts frames since the last shot. live stays false until the projectile's entry frame, and
// run skips it until then.
struct Projectile {
  Stream rng{0, 0};
  SceneObject* object = nullptr;
  RigidBody* body = nullptr;
  Shot* shot = nullptr;
  int age = 0;
  bool live = false;
};

struct Counters {
  long losClear = 0, pathQueries = 0, pathFailures = 0, fires = 0, hits = 0, expired = 0, overlapHits = 0;
};

// mean, median, p99, logic and step are milliseconds per frame and navMs is milliseconds once;
// total is summed in milliseconds and turned into seconds at the end of run.
struct Figures {
  double mean = 0, median = 0, p99 = 0, logic = 0, step = 0, total = 0, navMs = 0;
  long rssMb = 0;
  Counters c;
};

void buildLevel(World& world, std::uint32_t seed) {
  SceneObject& ground = world.createObject("Ground");
  // The slab is 1 m thick, so its top lies at y = 0, the height the boxes stand on.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {200, 1, 200};
  for (const Obstacle& o : makeLevel(seed)) {
    SceneObject& box = world.createObject(o.wall ? "Wall" : "Crate");
    box.transform().setPositionAndRotation({static_cast<float>(o.x), o.sizeY * 0.5f, static_cast<float>(o.z)},
                                           glm::angleAxis(static_cast<float>(o.yaw), kUp));
    box.addComponent<BoxCollider>().size = {o.sizeX, o.sizeY, o.sizeZ};
  }
}

// Starts or restarts a shot: the angle, distance and height drawn from its own stream give a point
// 10 to 60 m out, and it flies from there at kPlayer at 60 m/s. Resetting spin, flag and age keeps
// the previous flight from counting against this one. The order of the three draws is part of the
// workload, as changing it changes every later shot for the same seed.
void fire(Projectile& p, Counters& c) {
  const double theta = p.rng.range(0, 2 * std::numbers::pi);
  const double d = p.rng.range(10, 60);
  const double h = p.rng.range(1, 3);
  const Vec3 at{static_cast<float>(d * std::cos(theta)), static_cast<float>(h),
                static_cast<float>(d * std::sin(theta))};
  p.object->transform().setPosition(at);
  // The start is at least 10 m away horizontally, so normalize never gets a zero vector.
  p.body->velocity = glm::normalize(kPlayer - at) * 60.0f;
  p.body->angularVelocity = Vec3(0.0f);
  p.shot->touched = false;
  p.age = 0;
  ++c.fires;
}

// The move in two parts. Across: the capsule, raised a little off the floor and inset by a skin,
// slides along what it meets, up to four times (a start in contact would cost the sweep a slow
// depth search every frame). Down: a ray finds the floor (up to 45 degrees) and lands on it.
void moveAndSlide(PhysicsWorld& physics, Enemy& e, Vec3 across, float down) {
  constexpr float kSkin = 0.02f;
  constexpr float kLift = 0.3f;         // below the 0.4 m climb; every obstacle here is taller
  constexpr float kHalfSegment = 0.5f;  // capsule height 1.8, radius 0.4
  constexpr float kFloorCos = 0.70710678f;
  const LayerMask mask = layerBit(kWorldLayer) | layerBit(kEnemyLayer);
  for (int slide = 0; slide < 4; ++slide) {
    const float length = glm::length(across);
    if (length < 1e-5f) break;
    const Vec3 dir = across / length;
    const Vec3 mid = e.centre + Vec3(0, kLift, 0);
    // The lifted capsule's lowest point is 0.58 m below the centre. A standing enemy's centre is
    // 0.91 m above the floor, so the sweep clears the floor by 0.33 m. Passing e.collider leaves
    // the enemy itself out of the query.
    auto hit = physics.capsuleCast(mid - Vec3(0, kHalfSegment, 0), mid + Vec3(0, kHalfSegment, 0),
                                   0.4f - kSkin, dir, length + kSkin, mask, false, e.collider);
    if (!hit) {
      e.centre += across;
      break;
    }
    // Stops a skin short of the obstacle. For a 0.0667 m step with a hit at 0.05 m, travel is 0.03
    // m and 0.0367 m is left to slide with.
    const float travel = std::max(0.0f, hit->distance - kSkin);
    e.centre += dir * travel;
    across -= dir * travel;
    Vec3 n = hit->normal;
    if (n.y > kFloorCos) break;  // walked onto a floor: the drop below settles it
    // Flattened so that a steep face can only turn the move sideways and never lift it. A normal
    // with no horizontal part gives no direction to slide in, and the move ends.
    n.y = 0.0f;
    if (glm::length(n) < 1e-5f) break;
    n = glm::normalize(n);
    across -= n * glm::dot(across, n);
  }
  // The reach grows with the fall, so a fast drop cannot pass the floor between frames. At rest,
  // one frame of gravity gives a reach of about 0.923 m, enough to find the floor again from a
  // centre 0.91 m up.
  const float reach = 0.9f + kSkin + std::max(0.0f, -down);
  auto floor = physics.raycast(e.centre, -kUp, reach, mask, false, e.collider);
  if (floor && floor->normal.y > kFloorCos && down <= 0.0f) {
    e.centre.y = floor->point.y + 0.9f + kSkin * 0.5f;
    // Fall speed therefore builds up only while no floor is within reach.
    e.vy = 0.0f;
  } else {
    e.centre.y += down;
  }
  e.object->transform().setPosition(e.centre);
}

// How the enemies' queries see the moves made before them. Query: the engine's default, every
// query first brings the physics up to date, as the game's enemies do. Frame: one sync at the
// start of the enemies' turn, so they see each other where the frame began.
enum class SyncMode { Query, Frame };

const char* syncName(SyncMode mode) {
  return mode == SyncMode::Query ? "query" : "frame";
}

Figures run(int enemies, int projectiles, int frames, std::uint32_t seed, SyncMode mode) {
  Figures f;
  World world;
  world.time().fixedDeltaTime = kDt;
  PhysicsWorld physics(world);
  physics.setGravity({0, -9.8f, 0});
  // Shots pass through each other, so contacts come from the level and the enemies only.
  physics.setLayerCollision(kProjLayer, kProjLayer, false);
  physics.setAutoSyncTransforms(mode == SyncMode::Query);
  buildLevel(world, seed);

  std::vector<Vec3> verts;
  std::vector<int> idx;
  // Taken before any enemy or projectile exists, so the navmesh is baked from the level alone.
  collectStaticTriangles(world, verts, idx);
  NavSettings settings;  // the workload's values are the defaults
  NavBuildReport report;
  const auto navStart = std::chrono::steady_clock::now();
  std::unique_ptr<NavMesh> mesh = NavMeshBuilder(settings).build(verts, idx, &report);
  f.navMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - navStart).count();
  if (!mesh) {
    std::fprintf(stderr, "stress: navmesh bake failed: %s\n", report.error.c_str());
    // Ends the whole process, so any remaining configurations are not run.
    std::exit(1);
  }

  Counters& c = f.c;
  std::vector<Enemy> es(static_cast<std::size_t>(enemies));
  for (int i = 0; i < enemies; ++i) {
    Enemy& e = es[static_cast<std::size_t>(i)];
    // Enemies use streams from 1000 and projectiles from 100000, so the two ranges stay apart
    // below 99,000 enemies. Stream 2 feeds the overlap.
    e.rng = Stream(seed, 1000u + static_cast<std::uint32_t>(i));
    Vec3 spot{0.0f};
    // Each try costs two draws and is kept only if the nearest mesh point lies below 0.9 m. After
    // 20 misses the enemy starts at the origin.
    for (int attempt = 0; attempt < 20; ++attempt) {
      const float x = static_cast<float>(e.rng.range(-95, 95));
      const float z = static_cast<float>(e.rng.range(-95, 95));
      auto p = mesh->nearestPoint({x, 0.0f, z});
      if (p && p->y < 0.9f) {
        spot = *p;
        break;
      }
    }
    e.centre = spot + Vec3(0, 0.95f, 0);
    e.object = &world.createObject("Enemy");
    e.object->setLayer(kEnemyLayer);
    e.object->transform().setPosition(e.centre);
    // Kinematic, so the simulation does not push the enemy and moveAndSlide alone decides where it
    // goes.
    e.object->addComponent<RigidBody>().isKinematic = true;
    e.collider = &e.object->addComponent<CapsuleCollider>();
    e.collider->radius = 0.4f;
    e.collider->height = 1.8f;
    // Paths of up to 64 corners then need no allocation inside the timed frames.
    e.path.reserve(64);
  }
  std::vector<Projectile> ps(static_cast<std::size_t>(projectiles));
  for (int j = 0; j < projectiles; ++j) {
    Projectile& p = ps[static_cast<std::size_t>(j)];
    p.rng = Stream(seed, 100000u + static_cast<std::uint32_t>(j));
    p.object = &world.createObject("Projectile");
    p.object->setLayer(kProjLayer);
    p.object->setActive(false);
    p.object->addComponent<SphereCollider>().radius = 0.1f;
    p.body = &p.object->addComponent<RigidBody>();
    p.body->mass = 0.05f;
    p.body->drag = 0.0f;
    p.body->angularDrag = 0.0f;
    p.shot = &p.object->addComponent<Shot>();
  }
  Stream overlapRng(seed, 2);
  std::vector<Collider*> overlap;
  overlap.reserve(256);
  world.tick(0.0);  // first-frame steps before the timed frames

  std::vector<double> frameMs;
  frameMs.reserve(static_cast<std::size_t>(frames));
  double logicSum = 0, stepSum = 0;
  using Clock = std::chrono::steady_clock;
  for (int frame = 0; frame < frames; ++frame) {
    const auto t0 = Clock::now();
    // The controller: projectiles entering this frame, then the overlap.
    for (int j = frame; j < projectiles && frame < 60; j += 60) {
      // Projectile j enters at frame j % 60, which spreads the launches over the first second:
      // with 1200 projectiles, frame 0 releases 0, 60, 120 and so on, 20 in all. A run shorter
      // than 60 frames leaves some out.
      Projectile& p = ps[static_cast<std::size_t>(j)];
      p.object->setActive(true);
      p.live = true;
      fire(p, c);
    }
    // Braces evaluate their elements from left to right, which fixes the order of the three draws;
    // function arguments would not.
    const Vec3 oc{static_cast<float>(overlapRng.range(-100, 100)), static_cast<float>(overlapRng.range(0, 3)),
                  static_cast<float>(overlapRng.range(-100, 100))};
    physics.overlapSphere(oc, 1.0f, overlap, kAllLayers);
    // Only the reported figure is capped at 32 per query; the list itself is not cut.
    c.overlapHits += static_cast<long>(std::min<std::size_t>(overlap.size(), 32));

    // With automatic syncing off, the enemy queries rely on this call to see last frame's moves.
    if (mode == SyncMode::Frame) physics.syncTransforms();
    for (Enemy& e : es) {
      // A new goal is chosen when the route is used up, or after 600 frames so that a blocked
      // enemy does not push at the same spot forever. A failed query leaves the route empty, so
      // the enemy asks again next frame.
      if (e.next >= e.path.size() || frame - e.lastQuery >= 600) {
        // Goals lie within 25 m on each axis and are clamped to 95 m, inside the ground's edge at
        // 100 m.
        const float wx = std::clamp(static_cast<float>(e.centre.x + e.rng.range(-25, 25)), -95.0f, 95.0f);
        const float wz = std::clamp(static_cast<float>(e.centre.z + e.rng.range(-25, 25)), -95.0f, 95.0f);
        ++c.pathQueries;
        e.lastQuery = frame;
        e.next = 0;
        // Routes start at the feet, 0.9 m below the capsule's centre.
        if (!mesh->findPath(e.centre - Vec3(0, 0.9f, 0), {wx, 0.0f, wz}, e.path) || e.path.empty()) {
          e.path.clear();
          ++c.pathFailures;
        }
      }
      while (e.next < e.path.size()) {
        const Vec3 d = e.path[e.next] - e.centre;
        // Several close corners can be passed in one frame. Stopping only at a corner more than
        // 0.3 m away horizontally also ensures that the normalize below never gets a zero vector.
        if (d.x * d.x + d.z * d.z > 0.3f * 0.3f) break;
        ++e.next;
      }
      Vec3 velocity{0.0f};
      if (e.next < e.path.size()) {
        Vec3 to = e.path[e.next] - e.centre;
        to.y = 0.0f;
        velocity = glm::normalize(to) * 4.0f;
      }
      e.vy -= static_cast<float>(9.8 * kDt);
      velocity.y = e.vy;
      const float dt = static_cast<float>(kDt);
      moveAndSlide(physics, e, Vec3(velocity.x, 0.0f, velocity.z) * dt, e.vy * dt);
      // The ray starts 0.7 m above the centre and tests only the world layer, so other enemies do
      // not block the view.
      if (!physics.linecast(e.centre + Vec3(0, 0.7f, 0), kPlayer, layerBit(kWorldLayer), false, e.collider))
        ++c.losClear;
    }

    for (Projectile& p : ps) {
      if (!p.live) continue;
      ++p.age;
      // The flag was set by an earlier tick. A shot that touched something on its 180th frame
      // counts as a hit and not as expired, so fires equals first launches plus hits plus expired.
      if (p.shot->touched) {
        ++c.hits;
        fire(p, c);
      } else if (p.age >= 180) {
        ++c.expired;
        fire(p, c);
      }
    }
    const auto t1 = Clock::now();
    world.tick(kDt);  // one physics step and the contact reports
    const auto t2 = Clock::now();
    const double logic = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double step = std::chrono::duration<double, std::milli>(t2 - t1).count();
    logicSum += logic;
    stepSum += step;
    frameMs.push_back(logic + step);
  }

  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  for (double v : frameMs) f.total += v;
  f.mean = f.total / static_cast<double>(n);
  // With 1200 frames this averages entries 599 and 600. It needs at least one frame, which main
  // guarantees by raising frames to 1.
  f.median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
  // Nearest rank: the ceil(n / 100)-th largest (the 12th of 1200).
  f.p99 = sorted[n - (n + 99) / 100];
  f.logic = logicSum / static_cast<double>(n);
  f.step = stepSum / static_cast<double>(n);
  // Converted last, because the mean above needs the sum in milliseconds.
  f.total /= 1000.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives this value in kilobytes, and it is the peak of the whole process, so a later
  // configuration never shows less than an earlier one.
  f.rssMb = usage.ru_maxrss / 1024;
  return f;
}

void print(int enemies, int projectiles, SyncMode mode, const Figures& f) {
  std::printf(
      "stress enemies=%d projectiles=%d mean_ms=%.4f median_ms=%.4f p99_ms=%.4f logic_ms=%.4f step_ms=%.4f "
      "total_s=%.3f rss_mb=%ld los_clear=%ld path_queries=%ld path_failures=%ld fires=%ld hits=%ld "
      "expired=%ld "
      "overlap_hits=%ld navmesh_ms=%.1f sync=%s\n",
      enemies, projectiles, f.mean, f.median, f.p99, f.logic, f.step, f.total, f.rssMb, f.c.losClear,
      f.c.pathQueries, f.c.pathFailures, f.c.fires, f.c.hits, f.c.expired, f.c.overlapHits, f.navMs,
      syncName(mode));
  // Shows each line as soon as its configuration ends, even when the output goes to a pipe.
  std::fflush(stdout);
}

}  // namespace
}  // namespace dl::stress

int main(int argc, char** argv) {
  dl::log::setConsoleLevel(dl::log::Level::Error);
  // -1 means not given. Naming either count selects a single run with the other at 0: "--enemies
  // 50" runs 50 enemies and no projectiles.
  int enemies = -1, projectiles = -1, frames = 1200;
  std::uint32_t seed = 12345;
  dl::stress::SyncMode mode = dl::stress::SyncMode::Query;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    // Text that is not a number gives 0, which does no harm for --sync, as its value is read again
    // as a string.
    const long v = std::strtol(argv[i + 1], nullptr, 10);
    if (a == "--enemies")
      enemies = static_cast<int>(v);
    else if (a == "--projectiles")
      projectiles = static_cast<int>(v);
    else if (a == "--frames")
      frames = static_cast<int>(v);
    else if (a == "--seed")
      seed = static_cast<std::uint32_t>(v);
    else if (a == "--sync" && (std::string(argv[i + 1]) == "query" || std::string(argv[i + 1]) == "frame"))
      mode = std::string(argv[i + 1]) == "query" ? dl::stress::SyncMode::Query : dl::stress::SyncMode::Frame;
    else {
      std::fprintf(
          stderr,
          "usage: stress [--enemies E --projectiles P] [--frames N] [--seed S] [--sync query|frame]\n");
      return 2;
    }
  }
  if (frames < 1) frames = 1;
  if (enemies >= 0 || projectiles >= 0) {
    const int e = std::max(enemies, 0), p = std::max(projectiles, 0);
    dl::stress::print(e, p, mode, dl::stress::run(e, p, frames, seed, mode));
    return 0;
  }
  // Each configuration gets a new world from the same seed, so all of them share the same level.
  const int configs[][2] = {{0, 0}, {10, 30}, {100, 300}, {400, 1200}};
  for (const auto& cfg : configs)
    dl::stress::print(cfg[0], cfg[1], mode, dl::stress::run(cfg[0], cfg[1], frames, seed, mode));
  return 0;
}
