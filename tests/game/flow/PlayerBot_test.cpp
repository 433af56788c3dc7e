// The scenario bot plays through the controls only: it turns the view onto a soldier on either
// side, lets go of the stick when switched off, walks toward a far soldier, and fires only with
// a soldier under the crosshair.
#include "game/flow/PlayerBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/input/Joystick.h"
#include "game/base/Tags.h"
#include "game/enemies/AI.h"
#include "game/match/CNMouseLook.h"
#include "game/match/ControlSettings.h"
#include "game/match/Hud.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

using test::MatchFixture;

// Horizontal angle in degrees between the camera's view and the line to `point`.
float yawOff(const dl::Transform& cam, const dl::Vec3& point) {
  dl::Vec3 f = cam.forward();
  dl::Vec3 d = point - cam.position();
  f.y = d.y = 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(d)), -1.0f, 1.0f)));
}

struct BotScene {
  MatchFixture game{"scene01a"};
  dl::Transform* cam = nullptr;

  BotScene() {
    if (dl::SceneObject* c = game.world().findWithTag(tags::kMainCamera)) cam = &c->transform();
  }
  // A soldier `metres` away, `degrees` to the right of the view (negative: left), on the floor
  // under the camera.
  dl::SceneObject* soldierAt(float degrees, float metres) {
    dl::Vec3 f = cam->forward();
    f.y = 0.0f;
    f = glm::normalize(f);
    const dl::Vec3 right = glm::normalize(glm::cross(f, dl::kUp)) * -1.0f;
    const float a = glm::radians(degrees);
    dl::Vec3 at = cam->position() + (f * std::cos(a) + right * std::sin(a)) * metres;
    at.y = cam->position().y - 1.7f;
    return game.world().service<dl::Resources>()->instantiate("Enemies/terror01", at, dl::kIdentityRotation);
  }
  // A pickup of `kind` ("Items/...") `metres` straight ahead on the floor.
  dl::SceneObject* pickupAhead(const char* kind, float metres) {
    dl::Vec3 f = cam->forward();
    f.y = 0.0f;
    dl::Vec3 at = cam->position() + glm::normalize(f) * metres;
    at.y = cam->position().y - 1.2f;
    return game.world().service<dl::Resources>()->instantiate(kind, at, dl::kIdentityRotation);
  }
};

TEST(PlayerBotTest, TurnsTheViewOntoASoldierOnEitherSideAndLetsGoWhenOff) {
  for (const float side : {-50.0f, 50.0f}) {
    SCOPED_TRACE(side);
    BotScene s;
    ASSERT_TRUE(s.game.loaded());
    ASSERT_NE(s.cam, nullptr);
    dl::SceneObject* soldier = s.soldierAt(side, 8.0f);
    ASSERT_NE(soldier, nullptr);
    s.game.frames(1);
    const dl::Vec3 chest = soldier->transform().position() + dl::Vec3(0, 1.3f, 0);
    // The right-hand side must really be on the right: the first push goes that way.
    EXPECT_GT(PlayerBot::aimAxes(*s.cam, chest, 0.05f).x * side, 0.0f);
    ASSERT_GT(yawOff(*s.cam, chest), 40.0f);
    EXPECT_EQ(s.game.run("bot_aim on"), "");
    EXPECT_EQ(s.game.run("bot_aim"), "on");
    s.game.seconds(2.0);
    EXPECT_LT(yawOff(*s.cam, soldier->transform().position() + dl::Vec3(0, 1.3f, 0)), 3.0f);
    dl::Joystick* look = stickOnTag(s.game.world(), tags::kLookStick);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(s.game.run("bot_aim off"), "");
    s.game.frames(2);
    EXPECT_FALSE(look->isHeld());
    EXPECT_EQ(look->value(), dl::Vec2(0.0f));
  }
}

// Degrees the line to `point` lies above (+) or below (-) the camera's view.
float pitchOff(const dl::Transform& cam, const dl::Vec3& point) {
  const dl::Vec3 d = glm::normalize(point - cam.position());
  return glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)) -
                      std::asin(std::clamp(cam.forward().y, -1.0f, 1.0f)));
}

TEST(PlayerBotTest, AimsUpAndDownWithInvertedLookingToo) {
  for (const bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted" : "plain");
    BotScene s;
    ASSERT_TRUE(s.game.loaded());
    ControlSettings settings = ControlSettings::Current();
    settings.invertY = inverted;
    ControlSettings::Save(s.game.world(), settings);
    dl::SceneObject* soldier = s.soldierAt(0.0f, 8.0f);
    s.game.frames(1);
    // The view raised well above the soldier's chest.
    s.cam->object().getComponent<CNMouseLook>()->offsetY = 25.0f;
    s.game.frames(2);
    const dl::Vec3 chest = soldier->transform().position() + dl::Vec3(0, 1.3f, 0);
    ASSERT_LT(pitchOff(*s.cam, chest), -20.0f);
    s.game.run("bot_aim on");
    s.game.seconds(2.0);
    EXPECT_LT(std::abs(pitchOff(*s.cam, soldier->transform().position() + dl::Vec3(0, 1.3f, 0))), 3.0f);
    s.game.run("bot_aim off");
  }
}

TEST(PlayerBotTest, LeavesTheStickAloneWithoutALivingSoldier) {
  BotScene s;
  ASSERT_TRUE(s.game.loaded());
  dl::SceneObject* soldier = s.soldierAt(40.0f, 8.0f);
  s.game.frames(1);
  soldier->getComponent<AI>()->state = AI::State::DEAD;
  const dl::Vec3 before = s.cam->forward();
  s.game.run("bot_aim on");
  s.game.frames(30);
  EXPECT_FALSE(stickOnTag(s.game.world(), tags::kLookStick)->isHeld());
  EXPECT_LT(glm::length(s.cam->forward() - before), 1e-4f);
  s.game.run("bot_aim off");
}

TEST(PlayerBotTest, WalksTowardAFarSoldierAndLetsGoWhenOff) {
  BotScene s;
  ASSERT_TRUE(s.game.loaded());
  dl::SceneObject* soldier = s.soldierAt(0.0f, 30.0f);
  s.game.frames(1);
  const dl::Vec3 start = s.cam->position();
  const auto flatGap = [&] {
    dl::Vec3 d = soldier->transform().position() - s.cam->position();
    d.y = 0.0f;
    return glm::length(d);
  };
  const float gapBefore = flatGap();
  s.game.run("bot_aim on");
  s.game.run("bot_walk on");
  EXPECT_EQ(s.game.run("bot_walk"), "on");
  s.game.frames(5);
  dl::Joystick* move = stickOnTag(s.game.world(), tags::kMoveStick);
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->isHeld());
  EXPECT_GT(move->vertical(), 0.5f);
  s.game.seconds(1.5);
  EXPECT_GT(glm::length(s.cam->position() - start), 1.0f);
  EXPECT_LT(flatGap(), gapBefore - 1.0f);
  s.game.run("bot_walk off");
  s.game.frames(2);
  EXPECT_FALSE(move->isHeld());
  s.game.run("bot_aim off");
}

TEST(PlayerBotTest, FiresOnlyAtALivingSoldierUnderTheCrosshair) {
  BotScene s;
  ASSERT_TRUE(s.game.loaded());
  EXPECT_EQ(s.game.run("tap PanelCanvas/GamePanel/Form/ChangeWeaponBtn"), "");
  s.game.seconds(1.0);
  ASSERT_EQ(s.game.run("text Canvas/TextAmmo"), "20 | 80");
  dl::SceneObject* soldier = s.soldierAt(35.0f, 8.0f);
  s.game.frames(1);
  // Aimed but not allowed to fire: not a round goes.
  s.game.run("bot_aim on");
  s.game.seconds(1.5);
  EXPECT_EQ(s.game.run("text Canvas/TextAmmo"), "20 | 80");
  // Allowed: it fires once the view is on him.
  s.game.run("bot_fire on");
  EXPECT_EQ(s.game.run("bot_fire"), "on");
  s.game.seconds(1.5);
  EXPECT_NE(s.game.run("text Canvas/TextAmmo"), "20 | 80");
  EXPECT_LT(soldier->getComponent<AI>()->hhp, soldier->getComponent<AI>()->hp);
  // A dead one draws no more fire.
  soldier->getComponent<AI>()->state = AI::State::DEAD;
  s.game.seconds(0.5);
  const std::string ammo = s.game.run("text Canvas/TextAmmo");
  s.game.seconds(1.0);
  EXPECT_EQ(s.game.run("text Canvas/TextAmmo"), ammo);
  s.game.run("bot_fire off");
  s.game.run("bot_aim off");
}

TEST(PlayerBotTest, AimsAtEveryKindOfLivingEnemy) {
  // A terrorist, a zombie and the boss are targets as soldiers are; a dead one is not.
  for (const char* kind : {"Enemies/Terrorist", "Enemies/Zombie", "Enemies/BigBoss"}) {
    SCOPED_TRACE(kind);
    BotScene s;
    ASSERT_TRUE(s.game.loaded());
    dl::Vec3 f = s.cam->forward();
    f.y = 0.0f;
    const dl::Vec3 right = glm::normalize(glm::cross(glm::normalize(f), dl::kUp)) * -1.0f;
    dl::Vec3 at = s.cam->position() + glm::normalize(f) * 8.0f + right * 5.0f;
    at.y = s.cam->position().y - 1.7f;
    dl::SceneObject* enemy =
        s.game.world().service<dl::Resources>()->instantiate(kind, at, dl::kIdentityRotation);
    ASSERT_NE(enemy, nullptr);
    enemy->setActive(true);
    s.game.frames(1);
    s.game.run("bot_aim on");
    s.game.frames(2);
    dl::Joystick* look = stickOnTag(s.game.world(), tags::kLookStick);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isHeld()) << "turns toward it";
    EXPECT_GT(look->value().x, 0.0f) << "to the right";
    s.game.run("bot_aim off");
  }
}

TEST(PlayerBotTest, SupplyingSwitchesFromAnEmptyGunAndFromTheKnifeWhileAGunHasRounds) {
  BotScene s;
  ASSERT_TRUE(s.game.loaded());
  s.game.run("bot_supply on");
  EXPECT_EQ(s.game.run("bot_supply"), "on");
  // A fresh match draws the knife; the pistol has rounds, so it switches to the pistol.
  s.game.seconds(1.0);
  EXPECT_EQ(s.game.run("pref get WeaponIndex"), "Pistol");
  // The pistol runs dry: on to the next gun with rounds.
  s.game.run("static bullet 0 0");
  s.game.seconds(1.0);
  EXPECT_EQ(s.game.run("pref get WeaponIndex"), "Ak47");
  // Every gun dry: it settles on the knife and stays there.
  for (int gun = 0; gun < 6; ++gun) s.game.run("static bullet " + std::to_string(gun) + " 0");
  s.game.run("static numGrenade 0");
  s.game.seconds(6.0);
  EXPECT_EQ(s.game.run("pref get WeaponIndex"), "Knife");
  s.game.seconds(2.0);
  EXPECT_EQ(s.game.run("pref get WeaponIndex"), "Knife");
  s.game.run("bot_supply off");
}

TEST(PlayerBotTest, SupplyingWalksToAPickupWhileNoEnemyIsInSight) {
  BotScene s;
  ASSERT_TRUE(s.game.loaded());
  dl::SceneObject* kit = s.pickupAhead("Items/FirstAidKit", 10.0f);
  ASSERT_NE(kit, nullptr);
  const dl::Ref<dl::SceneObject> taken(kit);
  s.game.frames(1);
  s.game.run("bot_aim on");
  s.game.run("bot_walk on");
  s.game.run("bot_supply on");
  s.game.seconds(6.0);
  EXPECT_TRUE(!taken || !taken->activeInHierarchy()) << "walked into it";
  EXPECT_EQ(s.game.run("get Player CNController hp"), "1300");
  s.game.run("bot_supply off");
  s.game.run("bot_walk off");
  s.game.run("bot_aim off");
}

// In sight of a soldier it stands and fights, unless no gun it owns has a round left: then it
// runs for the pickup.
TEST(PlayerBotTest, SupplyingRunsForAPickupUnderFireOnlyWhenEveryOwnedGunIsDry) {
  for (const bool dry : {false, true}) {
    SCOPED_TRACE(dry ? "every owned gun dry" : "the pistol has rounds");
    BotScene s;
    ASSERT_TRUE(s.game.loaded());
    dl::SceneObject* ammo = s.pickupAhead("Items/Pistol", 10.0f);
    ASSERT_NE(ammo, nullptr);
    const dl::Ref<dl::SceneObject> taken(ammo);
    ASSERT_NE(s.soldierAt(-25.0f, 14.0f), nullptr);
    // Only the pistol is owned; the unowned guns' rounds do not count.
    s.game.run("static hasGun 0 1");
    for (int gun = 1; gun < 6; ++gun) s.game.run("static hasGun " + std::to_string(gun) + " 0");
    s.game.run(dry ? "static bullet 0 0" : "static bullet 0 100");
    s.game.run("static numGrenade 0");
    s.game.frames(1);
    s.game.run("bot_aim on");
    s.game.run("bot_walk on");
    s.game.run("bot_supply on");
    s.game.seconds(5.0);
    EXPECT_EQ(!taken || !taken->activeInHierarchy(), dry);
    s.game.run("bot_supply off");
    s.game.run("bot_walk off");
    s.game.run("bot_aim off");
  }
}

TEST(PlayerBotTest, RefusesWordsOtherThanASwitch) {
  MatchFixture game("scene01a");
  ASSERT_TRUE(game.loaded());
  EXPECT_EQ(game.run("bot_aim maybe"), "error: bot_aim: expected on or off, got 'maybe'");
  EXPECT_EQ(game.run("bot_aim"), "off");
  EXPECT_EQ(game.run("bot_walk 1"), "");
  EXPECT_EQ(game.run("bot_walk"), "on");
  EXPECT_EQ(game.run("bot_walk off"), "");
  EXPECT_EQ(game.run("bot_fire on"), "");
  EXPECT_EQ(game.run("bot_fire"), "on");
  EXPECT_EQ(game.run("bot_fire off"), "");
  EXPECT_EQ(game.run("bot_supply yes"), "");
  EXPECT_EQ(game.run("bot_supply"), "on");
  EXPECT_EQ(game.run("bot_supply off"), "");
}

}  // namespace
}  // namespace game
