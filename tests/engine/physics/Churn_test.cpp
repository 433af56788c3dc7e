// Random edits between steps and queries, and from inside callbacks: Bullet must never report a
// collider that is not live, and nothing may touch freed memory (run under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Meddles from inside callbacks: switches things off, including the other side.
class Meddler : public Behaviour {
 public:
  // Static, so the count carries over from one test to the next unless it is reset; the test sets
  // it to 0 before it makes any object.
  static inline unsigned calls = 0;  // over all meddlers, destroyed ones included
  // All three callbacks advance this one count, so contacts and triggers together decide when the
  // next meddling falls due.
  unsigned counter = 0;

 protected:
  // The count goes up once per call and the three checks then test the same value, so several can
  // fire together: at 77 it deactivates its own object and disables the other collider, at 91 it
  // deactivates itself and destroys the other object.
  void onContact(const Contact& c) override {
    ++calls;
    if (++counter % 7 == 0) object().setActive(false);
    if (counter % 11 == 0) static_cast<Behaviour*>(c.otherCollider)->setEnabled(false);
    if (counter % 13 == 0) world().destroy(*c.other);
  }
  void onTriggerEnter(Component& other) override {
    ++calls;
    if (++counter % 5 == 0) other.object().setActive(false);
  }
  void onTriggerExit(Component&) override {
    ++calls;
    if (++counter % 3 == 0) object().transform().translate(Vec3(0.1f, 0.0f, 0.0f), true);
  }
};

class ChurnTest : public PhysicsFixture {
 protected:
  // The kinds are mixed on purpose: one of three shapes, a body about half the time, and about a
  // third of those bodies kinematic.
  SceneObject& make(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-4.0f, 4.0f);
    SceneObject& o = object("thing", Vec3(pos(rng), pos(rng), pos(rng)));
    switch (rng() % 3) {
      case 0:
        box(o, Vec3(1.0f));
        break;
      case 1:
        o.addComponent<SphereCollider>().radius = 0.4f;
        break;
      default:
        o.addComponent<CapsuleCollider>().radius = 0.3f;
        break;
    }
    if (rng() % 2) o.addComponent<RigidBody>().isKinematic = rng() % 3 == 0;
    o.addComponent<Meddler>();
    return o;
  }

  // A collider counts as live only if its body, when it has one, is live too, so queries must also
  // leave out an enabled collider whose body is switched off.
  static bool live(const Collider& c) {
    if (!c.isActiveAndEnabled()) return false;
    const RigidBody* rb = c.attachedRigidBody();
    return !rb || rb->isActiveAndEnabled();
  }
};

// The fixed seed repeats the same random sequence on each run. Every frame makes four random edits
// and then queries.
TEST_F(ChurnTest, QueriesOnlyEverSeeLiveColliders) {
  std::mt19937 rng(12345);
  Meddler::calls = 0;
  staticBox("floor", Vec3(0.0f, -5.0f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
  // Objects die through edits and inside callbacks while their entries stay in the list, so each
  // one picked is checked for null before use.
  std::vector<Ref<SceneObject>> things;
  for (int i = 0; i < 40; ++i) things.emplace_back(&make(rng));
  std::uniform_real_distribution<float> pos(-5.0f, 5.0f);
  std::vector<Collider*> found;
  std::vector<RaycastHit> hits;
  int seen = 0;
  for (int frame = 0; frame < 400; ++frame) {
    for (int k = 0; k < 4; ++k) {
      SceneObject* o = things[rng() % things.size()].get();
      if (!o) continue;
      switch (rng() % 10) {
        case 0:
          o->setActive(!o->activeSelf());
          break;
        case 1:
          if (auto* c = o->getComponent<Collider>()) c->setEnabled(!c->enabled());
          break;
        case 2:
          if (auto* rb = o->getComponent<RigidBody>()) rb->setEnabled(!rb->enabled());
          break;
        case 3:
          if (auto* c = o->getComponent<Collider>()) c->isTrigger = !c->isTrigger;
          break;
        case 4:
          o->setLayer(static_cast<int>(rng() % 4));
          break;
        // The new parent must not be the object itself or one of its descendants, or the hierarchy
        // would form a loop. A missing parent, a refused one or a lost coin toss detaches the
        // object instead.
        case 5: {
          SceneObject* p = things[rng() % things.size()].get();
          o->transform().setParent(p && p != o && !p->transform().isChildOf(o->transform()) && rng() % 2
                                       ? &p->transform()
                                       : nullptr);
          break;
        }
        case 6:
          o->transform().setPosition(Vec3(pos(rng), pos(rng), pos(rng)));
          break;
        case 7:
          if (auto* rb = o->getComponent<RigidBody>())
            world.destroy(*rb);
          else
            o->addComponent<RigidBody>();
          break;
        // The replacement is appended and the old entry stays, so the list only grows.
        case 8:
          world.destroy(*o);
          things.emplace_back(&make(rng));
          break;
        default:
          if (auto* b = o->getComponent<BoxCollider>()) b->size = Vec3(0.5f + static_cast<float>(rng() % 3));
          break;
      }
    }
    // Only odd frames step, so on even frames the queries must already respect edits that no step
    // has followed.
    if (frame % 2) step();
    physics.overlapSphere(Vec3(pos(rng), pos(rng), pos(rng)), 2.0f, found, kAllLayers, true);
    for (Collider* c : found) EXPECT_TRUE(live(*c)) << "frame " << frame;
    physics.raycastAll(Vec3(-10.0f, pos(rng), pos(rng)), kRight, 20.0f, hits, kAllLayers, true);
    for (const RaycastHit& h : hits) {
      EXPECT_TRUE(live(*h.collider)) << "frame " << frame;
      // The body in the hit must be the one the collider names now, even just after a body was
      // added, destroyed or reparented.
      EXPECT_EQ(h.rigidBody, h.collider->attachedRigidBody()) << "frame " << frame;
    }
    seen += static_cast<int>(found.size() + hits.size());
  }
  // The checks above pass trivially when nothing is found, so these two totals prove that the run
  // exercised queries and callbacks.
  EXPECT_GT(seen, 100) << "the queries did find things";
  EXPECT_GT(Meddler::calls, 50u) << "and callbacks meddled";
}

}  // namespace
}  // namespace dl::test
