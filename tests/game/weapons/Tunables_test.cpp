// The weapons' forces, reaches, spreads and waits are template data: the holder is made from a
// copy of the real templates with one value changed, and the weapon follows the copy.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/Knife.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One field of one weapon object in the holder template, written as JSON.
struct Tune {
  const char* weapon;
  const char* field;
  const char* value;
};

class TunedHolder : public WeaponScene {
 protected:
  // From now on the holder is made from a copy of the templates with `tunes` written into its
  // weapons. Each tuned field must already be set in the real template, or the test fails:
  // the designers' values are all spelled out there.
  void tune(const std::vector<Tune>& tunes) {
    templates = &res;
    copy.reset();
    const fs::path root = dir.path() / ("tuned" + std::to_string(++copies));
    fs::create_directories(root);
    fs::copy(fs::path(DUSTLINE_ASSET_DIR) / "templates", root / "templates", fs::copy_options::recursive);
    const fs::path holderFile = root / "templates" / "Weapons" / "WeaponAnim.json";
    std::stringstream text;
    text << std::ifstream(holderFile).rdbuf();
    std::string json = text.str();
    for (const Tune& t : tunes) {
      const std::size_t at = json.find(std::string("\"name\": \"") + t.weapon + "\"");
      ASSERT_NE(at, std::string::npos) << t.weapon;
      // The first `"field": value` after the weapon's name; the value runs to , newline or }.
      const std::string key = std::string("\"") + t.field + "\": ";
      const std::size_t start = json.find(key, at);
      ASSERT_NE(start, std::string::npos) << t.weapon << " sets no " << t.field;
      const std::size_t end = json.find_first_of(",\n}", start + key.size());
      ASSERT_NE(end, std::string::npos);
      json.replace(start, end - start, key + t.value);
    }
    std::ofstream(holderFile) << json;
    copy = std::make_unique<dl::Resources>(world, root.string());
    copy->addResourceFolder(std::string(DUSTLINE_ASSET_DIR) + "/resources");
    copy->addResourceFolder(std::string(DUSTLINE_GENERATED_DIR) + "/resources");
    templates = copy.get();
  }

  // The drawn weapon of `slot` from a holder tuned by `tunes`, its draw finished.
  template <typename T>
  T& ready(int slot, const std::vector<Tune>& tunes, double drawSeconds = 1.6) {
    tune(tunes);
    drawSlot(slot);
    run(drawSeconds);
    return script<T>(std::string(kWeaponSlots[static_cast<std::size_t>(slot)].name));
  }

  void presses(Firearm& g, int count, double spacing) {
    for (int i = 0; i < count; ++i) {
      if (i > 0) run(spacing);
      g.fireSemi();
    }
  }

  // The velocity of the one projectile with that tag in flight.
  dl::Vec3 flying(const std::string& tag) {
    const auto all = world.findAllWithTag(tag);
    EXPECT_EQ(all.size(), 1u) << tag;
    if (all.empty()) return dl::Vec3(0.0f);
    return all.front()->getComponent<dl::RigidBody>()->velocity;
  }

  std::unique_ptr<dl::Resources> copy;
  int copies = 0;
};

TEST_F(TunedHolder, TheShotForceSetsTheProjectilesSpeed) {
  // One step of 0.02 s: speed = force x 0.02 / mass (bullet 1 kg, rocket 0.2 kg). The rocket
  // leaves along its spread direction, which is not normalised (up to 0.25 % longer).
  struct Case {
    int slot;
    std::vector<Tune> tunes;
    const char* projectile;
    float speed;
  };
  const Case cases[] = {
      {1, {}, "Bullet", 120.0f},
      {1, {{"Pistol", "shotForce", "3000.0"}}, "Bullet", 60.0f},
      {2, {}, "Bullet", 120.0f},
      {2, {{"Ak47", "shotForce", "1500.0"}}, "Bullet", 30.0f},
      {5, {{"2Gun", "shotForce", "9000.0"}}, "Bullet", 180.0f},
      {6, {}, "BulletRocket", 60.0f},
      {6, {{"ShotGun", "shotForce", "300.0"}}, "BulletRocket", 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kWeaponSlots[static_cast<std::size_t>(c.slot)].name) + " " +
                 (c.tunes.empty() ? "as shipped" : c.tunes.front().value));
    Static::restoreStartValues();
    Firearm& gun = ready<Firearm>(c.slot, c.tunes);
    gun.fireSemi();
    step();
    EXPECT_NEAR(glm::length(flying(c.projectile)), c.speed, c.speed * 0.003f);
    run(3.1);  // back to the pool
  }
}

TEST_F(TunedHolder, TheSpreadWidensOrClosesTheCone) {
  // With the camera looking down +Z and nothing to aim at, a shot flies along (rx, ry, 1).
  struct Case {
    const char* spread;
    float widest;   // the largest |rx| may not pass this
    float atLeast;  // and among 20 shots one reaches this
  };
  const Case cases[] = {{nullptr, 0.02f, 0.01f}, {"0.0", 1e-6f, 0.0f}, {"0.2", 0.2f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread ? c.spread : "as shipped");
    std::vector<Tune> tunes;
    if (c.spread) tunes.push_back({"M4a1", "spread", c.spread});
    Static::restoreStartValues();
    auto& rifle = ready<Firearm>(3, tunes);
    presses(rifle, 20, 0.12);
    step();
    const auto shots = world.findAllWithTag("Bullet");
    ASSERT_EQ(shots.size(), 20u) << "all of them still in flight";
    float widest = 0.0f;
    for (const dl::SceneObject* shot : shots) {
      const dl::Vec3 v = shot->getComponent<dl::RigidBody>()->velocity;
      widest = std::max({widest, std::abs(v.x / v.z), std::abs(v.y / v.z)});
    }
    run(3.1);
    EXPECT_LE(widest, c.widest + 1e-5f);
    EXPECT_GE(widest, c.atLeast);
  }
}

TEST_F(TunedHolder, TheKnifeCutsOnlyWhatItsRayAndItsReachBothCover) {
  struct Case {
    std::vector<Tune> tunes;
    float distance;
    std::vector<int> hits;
  };
  const Case cases[] = {
      {{}, 2.0f, {300}},
      {{}, 4.0f, {}},
      {{{"Knife", "rayRange", "1.5"}}, 2.0f, {}},  // the ray ends short of the target
      {{{"Knife", "rayRange", "1.5"}}, 1.0f, {300}},
      {{{"Knife", "meleeAttackRange", "5.0"}}, 4.0f, {300}},
      {{{"Knife", "meleeDamage", "120.0"}}, 2.0f, {120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) +
                 (c.tunes.empty() ? "" : std::string(" ") + c.tunes.front().field));
    Knife& knife = ready<Knife>(0, c.tunes, 1.1);
    dl::SceneObject& target = box("Target", "Enemy", {0.0f, 1.6f, c.distance + 0.5f}, {2.0f, 2.0f, 1.0f});
    knife.MeleeAttackStart();
    run(0.54);
    EXPECT_EQ(probeOf(target).hits, c.hits);
    world.destroy(target);
    run(1.5);
  }
}

TEST_F(TunedHolder, TheThrowsPushAndWindUpComeFromTheTemplate) {
  // The pumpkin (0.5 kg, gravity) leaves with push x 0.02 / 0.5 forward and up, less one
  // step of gravity and a little drag.
  struct Case {
    std::vector<Tune> tunes;
    double leavesAfter;
    float forward, up;
  };
  constexpr float kGravityStep = 9.81f * 0.02f;
  const Case cases[] = {
      {{}, 1.5, 8.8f, 6.0f},
      {{{"Grenade", "throwForce", "110.0"}}, 1.5, 4.4f, 6.0f},
      {{{"Grenade", "throwLift", "0.0"}}, 1.5, 8.8f, 0.0f},
      {{{"Grenade", "pullTime", "0.4"}}, 0.5, 8.8f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tunes.empty() ? "as shipped" : c.tunes.front().field);
    Static::restoreStartValues();
    Grenade& grenade = ready<Grenade>(7, c.tunes, 0.9);
    grenade.ThrowGrenadeStart();
    const double pressed = now();
    run(c.leavesAfter - 0.1);
    EXPECT_EQ(activeWithTag("Pumpkin"), 0) << "still winding up";
    while (activeWithTag("Pumpkin") == 0 && now() < pressed + c.leavesAfter + 0.1) step();
    ASSERT_EQ(activeWithTag("Pumpkin"), 1);
    EXPECT_NEAR(now() - pressed, c.leavesAfter, 0.05) << "within a few frames";
    step();  // the push
    const dl::Vec3 v = flying("Pumpkin");
    EXPECT_NEAR(v.z, c.forward, 0.05f);
    EXPECT_NEAR(v.y, c.up - kGravityStep, 0.05f);
    run(3.1);
  }
}

}  // namespace
}  // namespace game
