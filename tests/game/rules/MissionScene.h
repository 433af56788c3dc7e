#pragma once
// A small mission scene for the rules tests, loaded from scene data as a map scene is: the HUD
// texts at "Canvas/TextScore" and "Canvas/TextEnemy", three spawn nodes under an object tagged
// "WPPathfinder", and the spawner naming its two soldier templates by path. The soldier
// templates carry only an (idle) AI, so the spawner's side is all that runs; the tests speak for
// the soldiers by sending their report by name. The device clock moves with every frame, as the
// headless game's does, and panel requests are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/base/MatchOutcome.h"
#include "game/base/MissionTally.h"
#include "game/base/PanelRequests.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/enemies/AI.h"
#include "game/match/CNController.h"
#include "game/rules/SpawEnemyMission.h"
#include "tests/support/TestSupport.h"

namespace game::test {

class RecordingPanels : public PanelRequests {
 public:
  void showPanel(std::string_view className) override { shown.emplace_back(className); }
  void hidePanel(std::string_view className) override { hidden.emplace_back(className); }
  int count(std::string_view className) const {
    int n = 0;
    for (const std::string& s : shown) n += s == className ? 1 : 0;
    return n;
  }
  std::vector<std::string> shown, hidden;
};

class MissionScene : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;
  // A whole minute on the device clock, so the first frame reads second 0.
  static constexpr dl::LocalDateTime kClockStart{2026, 12, 22, 10, 0, 0};

  void SetUp() override {
    registerGameTypes();
    dl::registerPhysicsTypes();
    dl::registerUiTypes();
    dl::registerRenderTypes();
    dl::registerDataTypes();
    resetStatics();
    dl::Random::seed(7);
    world.provide<dl::DeviceClock>(&clock);
    world.provide<dl::PrefStore>(&prefs);
    world.provide<PanelRequests>(&panels);
    BrawnManager::UseServices(prefs, clock);
    BrawnManager::ResetInstance();
    world.setSceneSource(&res);
    soldierTemplate("Enemies/terror01", "terror01");
    soldierTemplate("Enemies/terror02", "terror02");
    dl::log::clearTail();
  }

  void TearDown() override {
    BrawnManager::ResetInstance();
    resetStatics();
  }

  static void resetStatics() {
    Static::restoreStartValues();
    MissionTally::totalEnemy = 6;
    MatchOutcome::begin();
    CNController::textEnemy = nullptr;
    LanguageManager::mLanguage = Language::English;
  }

  void write(const std::string& rel, const std::string& text) {
    const auto p = dir.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // A soldier template holding the AI the spawner strengthens, left disabled: these tests are
  // about the spawner, and the soldier's own behaviour is not what they watch.
  void soldierTemplate(const std::string& path, const std::string& name, int hp = 100, float range = 30.0f) {
    write("templates/" + path + ".json", R"({"name": ")" + name + R"(", "tag": "Enemy1", "components": [
      {"type": "AI", "enabled": false, "fields": {"hp": )" +
                                             std::to_string(hp) + R"(, "rangeAttack": )" +
                                             std::to_string(range) + R"(}}]})");
  }

  // The mission scene; `spawnerFields` and `extraObjects` are JSON text added to the spawner's
  // fields and to the scene's objects.
  void load(const std::string& spawnerFields = "", const std::string& extraObjects = "") {
    write("scenes/mission.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
        {"name": "TextScore", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "TextEnemy", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "WayPoints", "tag": "WPPathfinder", "children": [
        {"name": "Node0", "position": [10, 0, 0], "components": [{"type": "MeshRenderer"}]},
        {"name": "Node1", "position": [0, 0, 20], "components": [{"type": "MeshRenderer"}]},
        {"name": "Node2", "position": [-30, 2, -5], "components": [{"type": "MeshRenderer"}]}]},
      {"name": "SpawEnemyMission", "components": [{"type": "SpawEnemyMission", "fields": {
        "terror01": "Enemies/terror01", "terror02": "Enemies/terror02")" +
                                     (spawnerFields.empty() ? "" : ", " + spawnerFields) + R"(}}]})" +
                                     (extraObjects.empty() ? "" : ", " + extraObjects) + R"(
    ]})");
    ASSERT_TRUE(world.loadSceneNow("mission"));
    // The player's controller would find the kill text in the HUD; there is no player here.
    CNController::textEnemy = text("Canvas/TextEnemy");
  }

  SpawEnemyMission& spawner() { return *world.find("SpawEnemyMission")->getComponent<SpawEnemyMission>(); }
  dl::Text* text(const std::string& path) {
    dl::SceneObject* o = world.find(path);
    return o ? o->getComponent<dl::Text>() : nullptr;
  }
  std::string timeText() { return text("Canvas/TextScore")->text; }
  std::string killText() { return text("Canvas/TextEnemy")->text; }

  std::vector<AI*> soldiers() { return world.findObjectsOfType<AI>(); }

  // What a dead soldier does: the kill counts at once; its report comes by name (six seconds
  // later in a real match), and then the soldier is gone.
  void kill(AI& soldier) {
    Static::numKilledEnemy += 1;
    report();
    world.destroy(soldier.object());
  }
  void report() { world.sendMessage(*world.find("SpawEnemyMission"), "checkTotalKilledEnemy"); }

  // One frame: the device clock moves with real time, as in the headless game.
  void frame(double realSeconds = kStep) {
    clock.advance(realSeconds);
    world.tick(realSeconds);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

  static int logged(std::string_view part) {
    int n = 0;
    for (const std::string& l : dl::log::tail(2000)) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  dl::test::TempDir dir;
  dl::DeviceClock clock = dl::DeviceClock::virtualAt(dl::toLocalSeconds(kClockStart));
  dl::PrefStore prefs{""};
  RecordingPanels panels;
  dl::World world;
  dl::Resources res{world, dir.path().string()};
  dl::PhysicsWorld physics{world};
};

}  // namespace game::test
