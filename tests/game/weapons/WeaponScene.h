#pragma once
// A stepped match corner for the weapon tests: real physics, clips and (silent) sound, the real
// weapon holder and projectile templates, a pool drawn from them, a camera looking down +Z and
// the HUD's ammunition label. Targets are boxes that keep the damage messages they receive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animations.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace dl {
class Text;
}

namespace game {

class Firearm;

// Keeps every "damage" amount its object receives.
class DamageTaken : public dl::Behaviour {
  DL_COMPONENT(DamageTaken)
 public:
  std::vector<int> hits;
  void damage(int amount) { hits.push_back(amount); }
  int total() const;
};

struct PoolEntry {
  std::string templatePath;
  int amount = 0;
  bool expand = false;
};

class WeaponScene : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The pool of the match, made on the next frame. The default has room for every test's shots.
  void makePool(const std::vector<PoolEntry>& entries);
  void makeDefaultPool();
  // The weapon holder under the camera; its manager draws the current slot on the next frame.
  dl::SceneObject& makeHolder();
  // A default pool and holder, one frame run so both are live.
  void startMatch();

  // A static box; with `probe` it keeps the damage it is sent.
  dl::SceneObject& box(const std::string& name, const std::string& tag, const dl::Vec3& position,
                       const dl::Vec3& size, bool probe = true);
  DamageTaken& probeOf(dl::SceneObject& o);

  dl::SceneObject& weapon(const std::string& name);
  template <typename T>
  T& script(const std::string& name) {
    T* t = weapon(name).getComponent<T>();
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  // Draws the weapon in `slot` as a new match would (a holder from before goes first; the pool
  // is made once).
  void drawSlot(int slot);

  void step(int frames = 1);
  // Runs frames of 0.02 s until `seconds` more have passed.
  void run(double seconds);
  double now() const { return world.time().time; }

  std::string ammoText() const;
  // Pooled objects with that tag that are in use.
  int activeWithTag(const std::string& tag) const;
  // Starts of that clip in the sound log so far.
  int played(const std::string& clip) const;
  const dl::PlayRecord* lastPlay(const std::string& clip) const;

  dl::test::TempDir dir;
  dl::PrefStore prefs{(dir.path() / "prefs.db").string()};
  dl::World world;
  dl::PhysicsWorld physics{world};
  dl::Animations anims{world};
  std::unique_ptr<dl::AudioSystem> audio = dl::AudioSystem::create(world, dl::AudioBackend::Null);
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
  dl::Resources* templates = &res;  // where the holder comes from; a test may point it at a copy
  dl::SceneObject* camera = nullptr;
  dl::SceneObject* holder = nullptr;
  dl::Text* ammo = nullptr;
};

}  // namespace game
