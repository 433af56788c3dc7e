#pragma once
// A match world for scene tests: the real physics, UI, input, animation and (null) audio
// systems on a stepped clock, and an asset folder holding copies of the match templates plus a
// stand-in weapon holder, so the player template loads whatever the weapons folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/Physics.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/base/MatchOutcome.h"
#include "game/base/PanelRequests.h"
#include "game/base/Static.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/TestSupport.h"

namespace game::test {

// Every class-wide value the match code keeps, back to program start.
inline void resetMatchStatics() {
  Static::restoreStartValues();
  CNController::ins = nullptr;
  CNController::textScore = CNController::textHP = CNController::textAmmo = nullptr;
  CNController::textLevel = CNController::textEnemy = nullptr;
  CNController::rectHP = nullptr;
  CNMouseLook::fireRateValue = 0.0f;
  ObjectPooler::SharedInstance = nullptr;
  TextEffect::pr = nullptr;
  WeaponManager::currentIndexWeapon = 0;
  WeaponManager::currentWeapon = nullptr;
  LanguageManager::mLanguage = Language::English;
  MatchOutcome::begin();
}

// Stands in for the panel layer, which sits above the match: the panels asked for, in order.
class RecordingPanels : public PanelRequests {
 public:
  void showPanel(std::string_view className) override { shown.emplace_back(className); }
  void hidePanel(std::string_view className) override { hidden.emplace_back(className); }
  int timesShown(std::string_view className) const {
    int n = 0;
    for (const std::string& s : shown) n += s == className ? 1 : 0;
    return n;
  }
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
};

class MatchWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;  // one physics step per frame

  MatchWorld() {
    namespace fs = std::filesystem;
    const fs::path real = fs::path(DUSTLINE_ASSET_DIR) / "templates";
    fs::create_directories(dir.path() / "templates");
    for (const char* folder : {"Match", "Effects", "Items"})
      fs::copy(real / folder, dir.path() / "templates" / folder, fs::copy_options::recursive);
    // The weapon holder stands in for the weapons' own: a clip set with the two sway clips and
    // one weapon whose script and mesh the death sequence must switch off.
    write("templates/Weapons/WeaponAnim.json", R"({
      "name": "WeaponAnim",
      "components": [{"type": "Animation", "fields": {"clips": ["Anims/Holder"], "playAutomatically": false}}],
      "children": [{"name": "Pistol", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "pistol"}}, {"type": "PracticeTarget"}]}]
    })");
    write("resources/Anims/Holder.json", R"({"clips": [
      {"name": "Walk_1", "length": 1, "wrap": "loop", "tracks": {"": {"position": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0.02, 0]}]}}},
      {"name": "run", "length": 0.5, "wrap": "loop", "tracks": {"": {"position": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0.03, 0, 0]}]}}}
    ]})");
  }

  void SetUp() override {
    registerGameTypes();
    dl::registerPhysicsTypes();
    dl::registerUiTypes();
    dl::registerRenderTypes();
    dl::registerAudioTypes();
    dl::registerInputTypes();
    dl::registerAnimTypes();
    dl::registerDataTypes();
    resetMatchStatics();
    world.provide<dl::Screen>(&screen);
    world.provide<dl::PlatformEventQueue>(&queue);
    world.provide<PanelRequests>(&panels);
    audio = dl::AudioSystem::create(world, dl::AudioBackend::Null);
    // Short silent clips under the names the templates use, so nothing depends on generated files.
    for (const char* clip : {"Sounds/Footstep1", "Sounds/Footstep2", "Sounds/PlayerHurt",
                             "Sounds/PlayerDeath", "Sounds/Pickup", "Sounds/LevelUp", "Sounds/RifleM4"})
      audio->addClip(std::make_unique<dl::AudioClip>(clip, 1, std::vector<std::int16_t>(2205, 0)));
    dl::log::clearTail();
  }

  void TearDown() override {
    audio.reset();
    resetMatchStatics();
  }

  void write(const std::string& rel, const std::string& text) {
    const auto p = dir.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  dl::SceneObject& make(const std::string& path, dl::Vec3 position = dl::Vec3(0.0f)) {
    dl::SceneObject* o = res.instantiate(path, position, dl::kIdentityRotation);
    if (!o) ADD_FAILURE() << "template " << path << " did not load";
    return *o;
  }

  // A static floor whose top is at y = 0.
  dl::SceneObject& floor(float size = 200.0f) {
    dl::SceneObject& g = world.createObject("Ground");
    g.setTag("Terrain");
    g.transform().setPosition({0.0f, -0.5f, 0.0f});
    g.addComponent<dl::BoxCollider>().size = {size, 1.0f, size};
    return g;
  }

  // The HUD, then the player standing on the floor (root 1.25 m above the feet).
  CNController& player(dl::Vec3 feet = dl::Vec3(0.0f)) {
    if (!world.find("Canvas")) make("Match/Canvas");
    dl::SceneObject& p = make("Match/Player", feet + dl::Vec3(0.0f, 1.25f, 0.0f));
    return *p.getComponent<CNController>();
  }

  void frame() {
    world.tick(kStep);
    queue.clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

  // How many times a clip was started.
  int played(const std::string& clip) const {
    int n = 0;
    for (const dl::PlayRecord& r : audio->playLog()) n += r.clip == clip ? 1 : 0;
    return n;
  }
  static int logged(const std::string& line) {
    int n = 0;
    for (const std::string& l : dl::log::tail(4000)) n += l == line ? 1 : 0;
    return n;
  }

  dl::test::TempDir dir;
  dl::Screen screen;
  dl::PlatformEventQueue queue;
  dl::World world;
  dl::Resources res{world, dir.path().string()};
  dl::PhysicsWorld physics{world};
  dl::UiSystem ui{world};
  dl::EventSystem events{world, ui};
  dl::Input input{world};
  dl::InputDevices devices{world, input};
  dl::Animations anims{world};
  dl::Renderer renderer{world, dl::RendererOptions{nullptr, &res, "screenshots"}};  // null back-end
  std::unique_ptr<dl::AudioSystem> audio;
  RecordingPanels panels;
};

}  // namespace game::test
