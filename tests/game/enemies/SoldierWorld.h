#pragma once
// A stepped mission corner for the soldier tests: the real physics, navigation (baked from the
// static boxes the test lays out), clips and silent sound on the real assets; the player and HUD,
// the match pool and the soldier templates. Probes count what soldiers and shots send.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animations.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace game {

class AI;
class CNController;

// Keeps every "damage" amount its object receives.
class HitProbe : public dl::Behaviour {
  DL_COMPONENT(HitProbe)
 public:
  std::vector<int> hits;
  void damage(int amount) { hits.push_back(amount); }
};

// Stands in for the mission spawner: counts the dead soldiers' reports.
class ReportProbe : public dl::Behaviour {
  DL_COMPONENT(ReportProbe)
 public:
  int reports = 0;
  void checkTotalKilledEnemy() { ++reports; }
};

class SoldierWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;  // one physics step a frame

  void SetUp() override;
  void TearDown() override;

  // A static box from its centre and size; tagged Terrain unless said otherwise.
  dl::SceneObject& box(const dl::Vec3& center, const dl::Vec3& size, const std::string& tag = "Terrain");
  // A 100 m floor whose top is y = 0.
  void floor();
  // The navmesh of every static box laid out so far.
  void bake();
  // The HUD, the match pool and the player standing with its feet at `feet`, looking down +Z.
  CNController& player(const dl::Vec3& feet);
  void movePlayer(const dl::Vec3& feet);
  // A soldier from its template at `feet` with the spawner's level-1 raise (hp 100 + 20).
  AI& soldier(const dl::Vec3& feet, const std::string& templ = "Enemies/terror01");

  void frame();
  void frames(int n);
  void seconds(double s);
  // Runs frames until `done` holds or `limit` seconds have passed; whether it held.
  bool runUntil(const std::function<bool()>& done, double limit);
  double now() const { return world.time().time; }

  // Times of the soldiers' shot sounds so far.
  std::vector<double> shotTimes() const;
  int played(const std::string& clip) const;
  int activeWithTag(const std::string& tag) const;

  dl::test::TempDir dir;
  dl::PrefStore prefs{(dir.path() / "prefs.db").string()};
  dl::Screen screen;
  dl::PlatformEventQueue queue;
  dl::World world;
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
  dl::PhysicsWorld physics{world};
  dl::NavSystem nav{world};
  dl::UiSystem ui{world};
  dl::EventSystem events{world, ui};
  dl::Input input{world};
  dl::InputDevices devices{world, input};
  dl::Animations anims{world};
  dl::Renderer renderer{world, dl::RendererOptions{nullptr, &res, "screenshots"}};  // null back-end
  std::unique_ptr<dl::AudioSystem> audio;
  dl::SceneObject* playerObject = nullptr;
};

}  // namespace game
