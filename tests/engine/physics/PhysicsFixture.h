/*
 * Gives each test its own world with physics attached, and small builders that fill it. A test
 * places objects through the builders, advances time with step and then reads the outcome from
 * queries on physics, from transforms, or from the PhysicsLog that log hands back. Everything
 * hangs on the one world: the builders create objects in it, and ticking it is what moves the
 * simulation on.
 */
#pragma once
// A world with physics, stepped at the fixed 0.02 s, and helpers that build small scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace dl::test {

inline constexpr double kStep = 0.02;

// Records what physics tells the object it sits on.
class PhysicsLog : public Behaviour {
 public:
  std::vector<Contact> contacts;
  std::vector<Component*> enters;
  std::vector<Component*> exits;
  std::function<void(PhysicsLog&, const Contact&)> onContactHook;

  int firstContacts() const {
    int n = 0;
    for (const Contact& c : contacts) n += c.first ? 1 : 0;
    return n;
  }
  void clear() {
    contacts.clear();
    enters.clear();
    exits.clear();
  }

 protected:
  // Stored before the hook runs, so the hook already finds this contact at the back of contacts.
  void onContact(const Contact& c) override {
    contacts.push_back(c);
    if (onContactHook) onContactHook(*this, c);
  }
  void onTriggerEnter(Component& other) override { enters.push_back(&other); }
  void onTriggerExit(Component& other) override { exits.push_back(&other); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  World world;
  // Declared after world because it is built from it; reverse destruction order then ends physics
  // while the world still exists.
  PhysicsWorld physics{world};

  void step(int count = 1) {
    for (int i = 0; i < count; ++i) world.tick(kStep);
  }

  SceneObject& object(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }

  BoxCollider& box(SceneObject& o, const Vec3& size) {
    auto& b = o.addComponent<BoxCollider>();
    b.size = size;
    return b;
  }

  SceneObject& staticBox(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
    SceneObject& o = object(name, position);
    o.setLayer(layer);
    box(o, size);
    return o;
  }

  SceneObject& sphereBody(const std::string& name, const Vec3& position, float radius, float mass = 1.0f) {
    SceneObject& o = object(name, position);
    o.addComponent<SphereCollider>().radius = radius;
    o.addComponent<RigidBody>().mass = mass;
    return o;
  }

  // The object must already have a RigidBody: the lookup result is dereferenced unchecked.
  static RigidBody& bodyOf(SceneObject& o) { return *o.getComponent<RigidBody>(); }
  // Attaches the log on first use, so call it before the steps whose events matter.
  static PhysicsLog& log(SceneObject& o) {
    if (auto* l = o.getComponent<PhysicsLog>()) return *l;
    return o.addComponent<PhysicsLog>();
  }
};

}  // namespace dl::test
