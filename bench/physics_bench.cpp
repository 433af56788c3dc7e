// Physics costs in a fight: a 200 x 200 m level with 100 obstacles, 100 kinematic capsule
// soldiers walking and 300 live shots that hit, return to the pool and are fired again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

using dl::Vec3;

// Takes itself out of play by going inactive, on its first contact or on the 51st physics step
// after firing (about 1 s at 0.02 s a step). Fight::frame looks for inactive shots and fires them
// again.
class Shot : public dl::Behaviour {
 public:
  int age = 0;

 protected:
  void onPhysicsStep() override {
    if (++age > 50) object().setActive(false);
  }
  void onContact(const dl::Contact&) override { object().setActive(false); }
};

class Fight {
 public:
  // The fixed seed gives each run of one build the same fight. The constructor also runs the
  // warm-up frames, so a benchmark that builds a Fight before its loop times only settled frames.
  explicit Fight(int soldiers = 100, int shots = 300) : physics_(world_), rng_(7) {
    std::uniform_real_distribution<float> pos(-95.0f, 95.0f);
    std::uniform_real_distribution<float> size(1.0f, 6.0f);
    // The ground is 1 m thick and centred at -0.5, which puts its top at y = 0; the 3 m obstacles
    // centred at 1.5 stand on it.
    box(Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f));
    for (int i = 0; i < 100; ++i) box(Vec3(pos(rng_), 1.5f, pos(rng_)), Vec3(size(rng_), 3.0f, size(rng_)));
    for (int i = 0; i < soldiers; ++i) {
      dl::SceneObject& s = world_.createObject("soldier");
      s.transform().setPosition(Vec3(pos(rng_), 1.0f, pos(rng_)));
      auto& c = s.addComponent<dl::CapsuleCollider>();
      c.radius = 0.4f;
      c.height = 1.8f;
      s.addComponent<dl::RigidBody>().isKinematic = true;
      soldiers_.push_back(&s);
      homes_.push_back(s.transform().position());
    }
    for (int i = 0; i < shots; ++i) {
      dl::SceneObject& s = world_.createObject("shot");
      s.addComponent<dl::SphereCollider>().radius = 0.05f;
      s.addComponent<dl::RigidBody>().useGravity = false;
      shots_.push_back(&s.addComponent<Shot>());
      fire(*shots_.back());
    }
    for (int i = 0; i < 100; ++i) frame(false);  // warm: pairs, pools and vectors settle
  }

  void frame(bool lookAround) {
    ++frame_;
    for (std::size_t i = 0; i < soldiers_.size(); ++i) {
      // Each soldier circles its home at a radius of 2 m, offset by its index so they don't move
      // in step. 0.02 rad per frame is 0.04 m of arc, or 2 m/s at 0.02 s a frame.
      const float a = frame_ * 0.02f + static_cast<float>(i);
      soldiers_[i]->transform().setPosition(homes_[i] + Vec3(std::cos(a), 0.0f, std::sin(a)) * 2.0f);
    }
    world_.tick(0.02);
    // Refilling after the tick leaves every shot active when the frame ends, so the load stays
    // constant.
    for (Shot* s : shots_)
      if (!s->object().activeSelf()) fire(*s);
    if (!lookAround) return;
    const Vec3 player(0.0f, 1.5f, 0.0f);
    for (dl::SceneObject* s : soldiers_) {
      if (physics_.linecast(s->transform().position() + Vec3(0.0f, 0.6f, 0.0f), player)) ++blocked_;
    }
  }

  dl::PhysicsWorld& physics() { return physics_; }
  int blocked() const { return blocked_; }

 private:
  void box(const Vec3& p, const Vec3& size) {
    dl::SceneObject& o = world_.createObject("box");
    o.transform().setPosition(p);
    o.addComponent<dl::BoxCollider>().size = size;
  }
  void fire(Shot& s) {
    std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    dl::SceneObject& o = s.object();
    o.transform().setPosition(Vec3(pos(rng_), 1.2f, pos(rng_)));
    o.setActive(true);
    s.age = 0;
    // One angle over a full turn gives a level direction; the force has no vertical part.
    const float a = angle(rng_);
    o.getComponent<dl::RigidBody>()->addForce(Vec3(std::cos(a), 0.0f, std::sin(a)) * 6000.0f);
  }

  // Order matters: physics_ is built from world_, so the world must be constructed first and
  // destroyed last.
  dl::World world_;
  dl::PhysicsWorld physics_;
  std::mt19937 rng_;
  std::vector<dl::SceneObject*> soldiers_;
  std::vector<Vec3> homes_;
  std::vector<Shot*> shots_;
  int frame_ = 0;
  int blocked_ = 0;
};

void BM_FightFrame(benchmark::State& state) {
  Fight fight;
  for (auto _ : state) fight.frame(false);
  state.SetLabel("100 soldiers, 300 shots, one physics step");
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

void BM_FightFrameWithLineOfSight(benchmark::State& state) {
  Fight fight;
  for (auto _ : state) fight.frame(true);
  benchmark::DoNotOptimize(fight.blocked());
  state.SetLabel("plus 100 line casts");
}
BENCHMARK(BM_FightFrameWithLineOfSight)->Unit(benchmark::kMicrosecond);

// Argument 1 leaves automatic transform sync on and 0 turns it off. Nothing moves during the loop,
// so the gap between the two is the price of the sync check on each query.
void BM_Raycast(benchmark::State& state) {
  Fight fight;
  fight.physics().setAutoSyncTransforms(state.range(0) != 0);
  float x = 0.0f;
  for (auto _ : state) {
    // Shifts the ray 1.7 m each time and returns to -90 once past 90, so the result averages over
    // many lines through the level instead of one.
    x = x > 90.0f ? -90.0f : x + 1.7f;
    benchmark::DoNotOptimize(fight.physics().raycast(Vec3(x, 1.0f, -99.0f), dl::kForward, 200.0f));
  }
  state.SetLabel(state.range(0) ? "auto sync" : "no sync");
}
BENCHMARK(BM_Raycast)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  Fight fight;
  // Declared outside the loop so its storage can be reused between queries.
  std::vector<dl::Collider*> found;
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 90.0f ? -90.0f : x + 1.7f;
    fight.physics().overlapSphere(Vec3(x, 1.0f, x * 0.5f), 5.0f, found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
