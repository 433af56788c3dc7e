#pragma once
// What the result and pause panels share: the stamina another go costs, the level scene a
// restart re-enters, the spawners' pause, and the way out of the match scene.
#include <string>
#include <string_view>

namespace dl {
class World;
}

namespace game {

struct MatchExit {
  static constexpr std::string_view kMenuScene = "menu";
  // The transit scenes: one re-enters the stored level scene, the other goes home, each behind
  // the loading bar.
  static constexpr std::string_view kLoadScene = "LoadScene";
  static constexpr std::string_view kLoadHomeScene = "LoadHomeScene";
  // Opened instead of another go when no stamina is left.
  static constexpr std::string_view kBrawnPanel = "BrawnPanel";
  // The spawners answer "pauseEvent" and "continueEvent" under these names; a scene has one.
  static constexpr std::string_view kMissionSpawner = "SpawEnemyMission";
  static constexpr std::string_view kEndlessSpawner = "SpawEnemy";

  // Another go costs one stamina point. With none left the stamina panel is asked for and
  // nothing is taken.
  static bool TakeBrawn();

  // "LevelSceneName" = the active scene, saved; and what it holds.
  static void StoreLevelScene(dl::World& world);
  static std::string StoredLevelScene(dl::World& world);

  // The spawners count wall-clock seconds, so stopping time does not stop them: they are told.
  static void TellSpawners(dl::World& world, std::string_view message);

  // Leaves the match for `scene`, which replaces it at the end of this frame. The result and
  // pause panels close over the next scene; the overlay goes with this one, so the next match
  // makes its own; the next match starts undecided.
  static void Leave(dl::World& world, const std::string& scene);

  // The result panels' restart: time runs again; with a stamina point taken, this level
  // scene is stored and entered afresh through "LoadScene".
  static void Restart(dl::World& world);
  // Every panel's way home: time runs again and "LoadHomeScene" takes the player to the menu.
  static void GoHome(dl::World& world);
};

}  // namespace game
