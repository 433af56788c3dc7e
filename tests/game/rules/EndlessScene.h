#pragma once
// A small endless scene for the rules tests, loaded from scene data as a map scene is: the real
// HUD, player, sound object, pickups and the endless pool template, three nodes under an object
// tagged "WPPathfinder", a boss and the spawner naming its pickups by path. The pooled enemies
// and the boss are stand-ins (the right tags and a practice target's trivial behaviour), so only
// the spawner's side runs; the tests speak for the enemies by doing what a dead one does. The
// device clock moves with every frame, as the headless game's does, and panel requests are
// recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Text.h"
#include "game/base/EndlessTally.h"
#include "game/base/Tags.h"
#include "game/match/Item.h"
#include "game/rules/SpawEnemy.h"
#include "tests/support/MatchWorld.h"

namespace game::test {

class EndlessScene : public MatchWorld {
 protected:
  // A whole minute on the device clock, so the first frame reads second 0.
  static constexpr dl::LocalDateTime kClockStart{2026, 12, 22, 10, 0, 0};
  static inline const dl::Vec3 kBossStart{12.0f, 0.0f, -8.0f};

  void SetUp() override {
    MatchWorld::SetUp();
    resetTally();
    dl::Random::seed(7);
    world.provide<dl::DeviceClock>(&clock);
    world.setSceneSource(&res);
    // The pool's enemies: tag equal to pool key, as the real templates have.
    standIn("Enemies/Terrorist", "Terrorist", "Enemy1");
    standIn("Enemies/Zombie", "Zombie", "Enemy2");
    standIn("Enemies/Terrorist2", "Terrorist2", "Enemy3");
    standIn("Enemies/BossPumpkin", "BossPumpkin", "BossPumpkin");
  }

  void TearDown() override {
    MatchWorld::TearDown();
    resetTally();
  }

  static void resetTally() {
    EndlessTally::totalEnemy = 10;
    EndlessTally::numEnemyActived = 0;
    EndlessTally::numEnemyCanActive = 3;
    EndlessTally::numItem = 0;
    EndlessTally::numItemPerLevel = 0;
  }

  void standIn(const std::string& path, const std::string& name, const std::string& tag) {
    write("templates/" + path + ".json", R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(",
      "components": [{"type": "PracticeTarget"}]})");
  }

  // The endless scene; `spawnerFields` and `extraObjects` are JSON text added to the spawner's
  // fields and to the scene's objects. `boss` is the boss object's JSON ("" for none).
  void load(const std::string& spawnerFields = "", const std::string& extraObjects = "",
            const std::string& boss = kBoss) {
    write("scenes/endless.json", R"({"objects": [
      {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
      {"template": "Match/Canvas"},
      {"template": "Match/Player", "position": [0, 1.25, 0]},
      {"template": "Match/AudioEffect"},
      {"template": "Match/PoolEndless"},
      {"name": "WayPoints", "tag": "WPPathfinder", "children": [
        {"name": "Node0", "position": [30, 0, 0], "components": [{"type": "MeshRenderer"}]},
        {"name": "Node1", "position": [0, 0, 40], "components": [{"type": "MeshRenderer"}]},
        {"name": "Node2", "position": [-50, 10, -20], "components": [{"type": "MeshRenderer"}]}]},)" +
                                     (boss.empty() ? "" : boss + ",") + R"(
      {"name": "SpawEnemy", "components": [{"type": "SpawEnemy", "fields": {
        "itemPistol": "Items/Pistol", "itemM4a1Panadin": "Items/AK47", "itemM4a1Beast": "Items/M4A1",
        "itemM4a1DK": "Items/MA412", "item2Gun": "Items/TwoGun", "itemShotGun": "Items/ShotGun",
        "itemGrenade": "Items/Pumpkin", "itemBlood": "Items/FirstAidKit")" +
                                     (spawnerFields.empty() ? "" : ", " + spawnerFields) + R"(}}]})" +
                                     (extraObjects.empty() ? "" : ", " + extraObjects) + R"(
    ]})");
    ASSERT_TRUE(world.loadSceneNow("endless"));
  }
  static constexpr const char* kBoss = R"({"name": "BigBoss", "tag": "BigBoss", "position": [12, 0, -8],
      "rotation": [0, 40, 0], "components": [{"type": "PracticeTarget"}]})";

  SpawEnemy& spawner() { return *world.find("SpawEnemy")->getComponent<SpawEnemy>(); }
  dl::SceneObject* boss() { return spawner().bigBoss; }
  std::string text(const char* hudPart) {
    dl::SceneObject* o = world.find(std::string("Canvas/") + hudPart);
    dl::Text* t = o ? o->getComponent<dl::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  std::string killText() { return text("TextEnemy"); }
  std::string levelText() { return text("TextLevel"); }
  // The toast's label, or "" while the toast is hidden.
  std::string toast() {
    dl::SceneObject* o = world.find("Canvas/TextToast");
    if (!o || !o->activeInHierarchy()) return "";
    return o->getComponentInChildren<dl::Text>()->text;
  }

  // The regular enemies out (active), of every pool key.
  std::vector<dl::SceneObject*> enemies() {
    std::vector<dl::SceneObject*> out;
    for (std::string_view tag : tags::kFreezableEnemies)
      for (dl::SceneObject* o : world.findAllWithTag(tag)) out.push_back(o);
    return out;
  }
  std::vector<Item*> drops() { return world.findObjectsOfType<Item>(); }

  // What a dead terrorist or zombie does: the kill counts at once; five seconds later (here at
  // once) it clears itself away: back to the pool, the level-up test, its slot freed.
  void die(dl::SceneObject& enemy) {
    Static::numKilledEnemy += 1;
    clearAway(enemy);
  }
  void clearAway(dl::SceneObject& enemy) {
    enemy.setActive(false);
    if (SpawEnemy::totalEnemy == Static::numKilledEnemy) send("levelUp");
    if (SpawEnemy::numEnemyActived > 0) SpawEnemy::numEnemyActived -= 1;
  }
  void send(const char* message, const dl::MessageArg& arg = {}) {
    world.sendMessage(*world.find("SpawEnemy"), message, arg);
  }

  // One frame: the device clock moves with real time, as in the headless game.
  void frame(double realSeconds = kStep) {
    clock.advance(realSeconds);
    world.tick(realSeconds);
    queue.clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
  // Whole seconds the device clock has moved since the scene was loaded.
  long clockSeconds() const { return static_cast<long>(clock.now() - loadedAt); }
  void markLoaded() { loadedAt = clock.now(); }

  dl::DeviceClock clock = dl::DeviceClock::virtualAt(dl::toLocalSeconds(kClockStart));
  dl::LocalSeconds loadedAt = dl::toLocalSeconds(kClockStart);
};

}  // namespace game::test
