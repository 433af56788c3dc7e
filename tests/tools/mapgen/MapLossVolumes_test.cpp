// Each map's loss volumes as the engine's physics sees them: every one is a trigger; a body of
// the player's size that walks from the player start to a pit's rim, and on over it, falls into
// that pit's volume; one that walks out of a gate and off the ground's edge falls into the
// volume under the ground; and nothing standing on a marker touches any of them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

using dl::Vec3;

constexpr double kStep = 0.02;
constexpr float kWalkSpeed = 4.0f;

// Remembers the triggers its body entered.
class TriggerLog : public dl::Behaviour {
 public:
  std::vector<dl::SceneObject*> entered;

 protected:
  void onTriggerEnter(dl::Component& other) override { entered.push_back(&other.object()); }
};

// The player's body: its capsule and mass, feet on the ground, no rotation.
struct Walker {
  dl::SceneObject* object = nullptr;
  dl::RigidBody* body = nullptr;
  TriggerLog* log = nullptr;
};

Walker placeWalker(dl::World& world, const Vec3& feet) {
  Walker w;
  w.object = &world.createObject("Walker");
  w.object->transform().setPosition(feet + Vec3(0.0f, 1.25f, 0.0f));
  w.body = &w.object->addComponent<dl::RigidBody>();
  w.body->mass = 70.0f;
  w.body->freezeRotation = true;
  auto& capsule = w.object->addComponent<dl::CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 2.0f;
  capsule.center = Vec3(0.0f, -0.25f, 0.0f);
  capsule.friction = 0.0f;
  w.log = &w.object->addComponent<TriggerLog>();
  return w;
}

// Walks along `dir` until the body enters a trigger or the time is up; the trigger entered.
dl::SceneObject* walk(dl::World& world, Walker& w, const Vec3& dir, double seconds) {
  for (double t = 0.0; t < seconds; t += kStep) {
    w.body->velocity = Vec3(dir.x * kWalkSpeed, w.body->velocity.y, dir.z * kWalkSpeed);
    world.tick(kStep);
    if (!w.log->entered.empty()) return w.log->entered.front();
  }
  return nullptr;
}

std::vector<dl::SceneObject*> lossVolumes(dl::World& world) {
  std::vector<dl::SceneObject*> out;
  world.forEachObject([&](dl::SceneObject& o) {
    if (o.name() == "LossVolume") out.push_back(&o);
  });
  return out;
}

class MapLossVolumes : public ::testing::TestWithParam<test::MapCase> {
 protected:
  void SetUp() override {
    dl::log::setConsoleEnabled(false);
    geo = std::make_unique<test::GeometryWorld>(GetParam().description);
    ASSERT_TRUE(geo->error.empty()) << geo->error;
    nav = std::make_unique<test::MapNav>(*geo);
    ASSERT_TRUE(nav->error.empty()) << nav->error;
  }

  // Nothing solid in the way of a walk of `length` metres along `dir`, at knee and chest height.
  bool clearWalk(const Vec3& from, const Vec3& dir, float length) const {
    for (float y : {0.3f, 1.0f})
      if (geo->physics.raycast(from + Vec3(0.0f, y, 0.0f), dir, length)) return false;
    return true;
  }

  std::unique_ptr<test::GeometryWorld> geo;
  std::unique_ptr<test::MapNav> nav;
};

TEST_P(MapLossVolumes, EveryLossVolumeIsATrigger) {
  const auto volumes = lossVolumes(geo->world);
  EXPECT_EQ(volumes.size(), geo->map.pits.size() + 1);
  for (dl::SceneObject* v : volumes) {
    auto* box = v->getComponent<dl::BoxCollider>();
    ASSERT_NE(box, nullptr) << test::pathOf(*v);
    EXPECT_TRUE(box->isTrigger) << test::pathOf(*v);
  }
}

TEST_P(MapLossVolumes, NoMarkerTouchesOne) {
  const MapDescription& m = geo->map;
  std::vector<std::pair<std::string, V2>> spots{{"player start", m.playerStart.position}};
  for (const Spot& s : m.spawnNodes) spots.emplace_back(s.source, s.position);
  for (const Spot& s : m.waypoints) spots.emplace_back(s.source, s.position);
  for (const Pickup& p : m.pickups) spots.emplace_back(p.source, p.position);
  for (const Courtyard& c : m.courtyards) spots.emplace_back(c.source, c.center);
  for (const auto& [what, p] : spots) {
    // The player's capsule standing there, from its feet to its head.
    for (float y : {0.4f, 1.0f, 1.6f}) {
      const Vec3 at(static_cast<float>(p.x), y, static_cast<float>(p.z));
      for (const dl::Collider* c : geo->physics.overlapSphere(at, 0.4f, dl::kAllLayers, true))
        EXPECT_NE(c->object().name(), "LossVolume") << what << " touches " << test::pathOf(c->object());
    }
  }
}

TEST_P(MapLossVolumes, ABodyWalkingOverAPitsRimFallsIntoItsVolume) {
  for (const Pit& p : geo->map.pits) {
    const std::string volumePath = "Pits/" + p.name + "/LossVolume";
    dl::SceneObject* volume = geo->world.find(volumePath);
    ASSERT_NE(volume, nullptr) << volumePath;
    // Spots 1.2 m out from each side of the hole, a metre apart, facing into it: the first one
    // reachable from the start with nothing in the way (a quay wall, a parked car) is walked.
    const float hx = static_cast<float>(p.size.x * 0.5), hz = static_cast<float>(p.size.z * 0.5);
    const Vec3 c(static_cast<float>(p.position.x), 0.0f, static_cast<float>(p.position.z));
    struct Side {
      Vec3 inward;
      float reach, span;
    };
    const Side sides[] = {
        {Vec3(0, 0, 1), hz, hx}, {Vec3(0, 0, -1), hz, hx}, {Vec3(1, 0, 0), hx, hz}, {Vec3(-1, 0, 0), hx, hz}};
    bool walked = false;
    for (const Side& s : sides) {
      const Vec3 along(s.inward.z, 0.0f, s.inward.x);
      for (float a = -s.span + 0.8f; a <= s.span - 0.8f && !walked; a += 1.0f) {
        const Vec3 from = c - s.inward * (s.reach + 1.2f) + along * a;
        if (!nav->reachable(from) || !clearWalk(from, s.inward, 1.6f)) continue;
        walked = true;
        Walker w = placeWalker(geo->world, from);
        dl::SceneObject* hit = walk(geo->world, w, s.inward, 3.0);
        ASSERT_NE(hit, nullptr) << p.source << ": walked in from " << from.x << ", " << from.z
                                << " and fell into nothing; the body is at "
                                << w.object->transform().position().y;
        EXPECT_EQ(test::pathOf(*hit), volumePath) << p.source;
        geo->world.destroy(*w.object);
      }
    }
    EXPECT_TRUE(walked) << p.source << ": no side of the pit can be walked up to and into";
  }
}

TEST_P(MapLossVolumes, ABodyWalkingOffTheGroundBeyondAGateFallsIntoTheVolumeBelow) {
  const MapDescription& m = geo->map;
  const Compound& c = m.compound;
  dl::SceneObject* below = geo->world.find("/LossVolume");
  ASSERT_NE(below, nullptr);
  ASSERT_FALSE(c.gates.empty());
  for (const Gate& g : c.gates) {
    // From 1.5 m short of the ground's edge, straight out through the gate's middle.
    Vec3 from, out;
    const float gx = static_cast<float>(m.ground.size.x * 0.5 - 1.5),
                gz = static_cast<float>(m.ground.size.z * 0.5 - 1.5);
    const float cx = static_cast<float>(c.center.x), cz = static_cast<float>(c.center.z),
                o = static_cast<float>(g.offset);
    switch (g.side) {
      case Side::North:
        from = Vec3(cx + o, 0, cz + gz), out = Vec3(0, 0, 1);
        break;
      case Side::South:
        from = Vec3(cx + o, 0, cz - gz), out = Vec3(0, 0, -1);
        break;
      case Side::East:
        from = Vec3(cx + gx, 0, cz + o), out = Vec3(1, 0, 0);
        break;
      case Side::West:
        from = Vec3(cx - gx, 0, cz + o), out = Vec3(-1, 0, 0);
        break;
    }
    EXPECT_TRUE(nav->reachable(from)) << g.source << ": the ground's edge beyond it cannot be walked to";
    Walker w = placeWalker(geo->world, from);
    dl::SceneObject* hit = walk(geo->world, w, out, 4.0);
    ASSERT_NE(hit, nullptr) << g.source << ": walked off the ground and fell into nothing";
    EXPECT_EQ(hit, below) << g.source << " fell into " << test::pathOf(*hit);
    geo->world.destroy(*w.object);
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapLossVolumes, ::testing::ValuesIn(test::allMaps()), test::caseName);

}  // namespace
}  // namespace mapgen
