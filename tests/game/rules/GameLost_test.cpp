// Loss volumes: whatever falls into one ends the mission as lost, once.
#include "game/rules/GameLost.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/rules/MissionScene.h"

namespace game {
namespace {

class GameLostTest : public test::MissionScene {
 protected:
  // A pit under the map: a trigger volume whose top is at y = -9.
  void loadWithPit() {
    load("", R"({"name": "Pit", "position": [0, -10, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [40, 2, 40], "isTrigger": true}}, {"type": "GameLost"}]})");
    frame();
  }
  // A body dropped from `height`; gravity takes it into the pit.
  dl::SceneObject& drop(const std::string& tag, float height = -7.0f, float x = 0.0f) {
    dl::SceneObject& body = world.createObject("Body");
    if (!tag.empty()) body.setTag(tag);
    body.transform().setPosition({x, height, 0.0f});
    body.addComponent<dl::RigidBody>();
    body.addComponent<dl::SphereCollider>().radius = 0.4f;
    return body;
  }
};

TEST_F(GameLostTest, AnythingFallingInLosesTheMission) {
  // No tag test: the player, a soldier, or any other body.
  for (const char* tag : {"Player", "Enemy1", ""}) {
    SCOPED_TRACE(tag);
    panels.shown.clear();
    loadWithPit();
    drop(tag);
    seconds(0.3);
    EXPECT_TRUE(panels.shown.empty()) << "still falling";
    seconds(1.0);
    EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"});
    EXPECT_EQ(MatchOutcome::result, MatchResult::Lost);
  }
}

TEST_F(GameLostTest, SecondBodyOrVolumeOpensNothingMore) {
  loadWithPit();
  drop("Player");
  drop("Enemy1", -7.0f, 5.0f);
  seconds(1.5);
  drop("Enemy1", -7.0f, -5.0f);
  seconds(1.5);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"});
}

TEST_F(GameLostTest, AfterAWinTheVolumeChangesNothing) {
  loadWithPit();
  Static::numKilledEnemy = SpawEnemyMission::totalEnemy;
  report();
  ASSERT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
  drop("Player");
  seconds(1.5);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
  EXPECT_EQ(MatchOutcome::result, MatchResult::Won);
}

}  // namespace
}  // namespace game
