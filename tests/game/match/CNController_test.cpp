// The player's body: HUD labels, walking, jumping, the ground rule, hit points and the death
// sequence, toasts, the crosshair and footsteps, on a stepped world with the real systems.
#include "game/match/CNController.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/PracticeTarget.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// Stands in for an enemy: counts the "stopAttack" messages it is sent.
class StopProbe : public dl::Behaviour {
  DL_COMPONENT(StopProbe)
 public:
  int stops = 0;
  void stopAttack() { ++stops; }
};

// Messages are looked up by this name. An object without such an entry counts as having no
// receiver, which the death test relies on.
DL_REGISTER_COMPONENT(StopProbe, dl::Behaviour) {
  t.message("stopAttack", &StopProbe::stopAttack);
}

class PlayerTest : public test::MatchWorld {
 protected:
  // Finds the stick through its tag and dereferences the result at once, so the HUD must already
  // be in the world when this is called.
  dl::Joystick& moveStick() { return *world.findWithTag("Move")->getComponent<dl::Joystick>(); }
  dl::Transform& camera(CNController& p) { return *p.transformCam; }
  CNMouseLook& pitchLook(CNController& p) { return *camera(p).object().getComponent<CNMouseLook>(); }
  // Drops the height, so settling or falling does not count as distance walked.
  dl::Vec3 horizontal(dl::Vec3 v) { return {v.x, 0.0f, v.z}; }

  // Metres walked on the ground plane in `secs` with the stick held at `axes`.
  dl::Vec3 walk(CNController& p, dl::Vec2 axes, double secs) {
    const dl::Vec3 from = p.transform().position();
    moveStick().hold(axes);
    seconds(secs);
    moveStick().releaseHold();
    return horizontal(p.transform().position() - from);
  }
};

TEST_F(PlayerTest, CreationRegistersThePlayerAndWritesTheHudInEitherLanguage) {
  struct Case {
    Language lang;
    const char* level;
    const char* score;
  };
  const Case cases[] = {{Language::English, "Level 3", "Score : 40"},
                        {Language::Chinese, "关卡 3", "分数：40"}};
  for (const Case& c : cases) {
    LanguageManager::mLanguage = c.lang;
    // Level and score are set before player(), because the labels are compared straight after
    // creation, with no frame asked for here.
    Static::level = 3;
    Static::score = 40;
    CNController& p = player();
    EXPECT_EQ(CNController::ins, &p);
    ASSERT_NE(CNController::textLevel, nullptr);
    EXPECT_EQ(CNController::textLevel->text, c.level);
    EXPECT_EQ(CNController::textScore->text, c.score);
    EXPECT_EQ(CNController::textHP->text, "800/800");
    EXPECT_EQ(CNController::textHP->object().name(), "Text") << "ImageHP child 1";
    EXPECT_EQ(CNController::rectHP->object().name(), "Bar") << "ImageHP child 0";
    EXPECT_NE(CNController::textEnemy, nullptr);
    EXPECT_NE(CNController::textAmmo, nullptr);
    ASSERT_NE(p.textToast, nullptr);
    EXPECT_FALSE(p.textToast->activeSelf()) << "the toast label starts hidden";
    EXPECT_EQ(p.imgTarget->object().path(), "Canvas/CrossHair");
    EXPECT_TRUE(p.rigidBody->freezeRotation);
    EXPECT_EQ(p.hp, 800);
    EXPECT_TRUE(p.grounded);
    EXPECT_EQ(camera(p).object().tag(), "MainCamera");
    // Player and HUD both go, so the next language builds its own. The frame that follows lets the
    // removal take effect before the statics are read.
    world.destroy(p.object());
    world.destroy(*world.find("Canvas"));
    frame();
    EXPECT_EQ(CNController::ins, nullptr) << "a destroyed player leaves no reference behind";
    EXPECT_EQ(CNController::textHP, nullptr);
  }
}

// Builds the player first and the canvas second, so the player cannot find its labels on creation
// and has to pick them up in the first frame.
TEST_F(PlayerTest, HudListedAfterThePlayerIsFoundOnTheFirstFrame) {
  CNController& p = *make("Match/Player").getComponent<CNController>();
  make("Match/Canvas");
  frame();
  ASSERT_NE(CNController::textHP, nullptr);
  EXPECT_EQ(CNController::textHP->text, "800/800");
  EXPECT_EQ(CNController::textLevel->text, "Level 1");
  EXPECT_NE(p.imgTarget, nullptr);
  EXPECT_NE(p.joystick, nullptr) << "the movement stick is found at the first frame";
  // The late HUD must not be reported as incomplete, so the warning has to wait until the canvas
  // had its chance to appear.
  EXPECT_EQ(logged("player: the HUD canvas 'Canvas' lacks some of its labels"), 0);
}

TEST_F(PlayerTest, WalkingVelocityByStickCameraAndDiagonalLimit) {
  CNController& p = player();
  struct Case {
    float h, v;
    bool limit;
    dl::Vec3 cameraEuler;  // local pitch (+ down) and yaw
    dl::Vec3 velocity;
  };
  // On a limited diagonal each axis gets 5 x 0.7071, about 3.54, so the combined speed is 5 again.
  const float d = 5.0f * 0.7071f;
  // Tilting the view by 60 degrees either way leaves cos 60 = 0.5 of the forward speed, 2.5
  // instead of 5. The sideways part does not shrink, as the row with d and d * 0.5 shows.
  const Case cases[] = {
      {0, 1, true, {0, 0, 0}, {0, 0, 5}},
      {1, 1, true, {0, 0, 0}, {d, 0, d}},  // diagonal: as fast as straight
      {-1, 1, true, {0, 0, 0}, {-d, 0, d}},
      {1, 1, false, {0, 0, 0}, {5, 0, 5}},     // unlimited: 7.07 m/s
      {0, 1, true, {60, 0, 0}, {0, 0, 2.5f}},  // looking down: the vertical part is dropped
      {0, 1, true, {-60, 0, 0}, {0, 0, 2.5f}},
      {1, 1, true, {60, 0, 0}, {d, 0, d * 0.5f}},
      {1, 0, true, {0, 90, 0}, {0, 0, -5}},  // turned right, the stick's right is world -Z
      {0, 0, true, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    p.limitDiagonalSpeed = c.limit;
    // The camera is turned directly and walkVelocity() is called without a frame in between, so
    // nothing else can move the view first.
    camera(p).setLocalEulerAngles(c.cameraEuler);
    const dl::Vec3 got = p.walkVelocity(c.h, c.v);
    EXPECT_NEAR(got.x, c.velocity.x, 1e-3f) << c.h << "," << c.v << " pitch " << c.cameraEuler.x;
    EXPECT_NEAR(got.y, 0.0f, 1e-6f);
    EXPECT_NEAR(got.z, c.velocity.z, 1e-3f) << c.h << "," << c.v << " pitch " << c.cameraEuler.x;
  }
  // The last case left the camera level, so these lengths are free of any tilt: 5 with the limit,
  // and 5 x 1.414 = 7.071 without it.
  EXPECT_NEAR(glm::length(p.walkVelocity(1, 1)), 5.0f, 1e-3f);
  p.limitDiagonalSpeed = false;
  EXPECT_NEAR(glm::length(p.walkVelocity(1, 1)), 7.071f, 1e-3f);
}

TEST_F(PlayerTest, HeldStickWalksTheBodyOnTheGround) {
  floor();
  CNController& p = player();
  // Gives the body a few frames to settle on the floor, so that the walk is measured from rest.
  frames(10);
  struct Case {
    dl::Vec2 stick;  // the engine's stick never reads longer than 1
    bool limit;
    float pitch;  // the look's pitch, positive up
    dl::Vec3 perSecond;
  };
  // The stick turns {1, 1} into {0.707, 0.707}. Without the limit that gives 5 x 0.707 = 3.54 per
  // axis, and with it 3.54 x 0.7071 = 2.5.
  const float k = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 1}, true, 0, {0, 0, 5}},
      {{1, 1}, true, 0, {2.5f, 0, 2.5f}},  // read as (0.707, 0.707), then limited again
      {{1, 1}, false, 0, {5 * k, 0, 5 * k}},
      {{0, 1}, true, -60, {0, 0, 2.5f}},
      {{0, -1}, true, 60, {0, 0, -2.5f}},
  };
  for (const Case& c : cases) {
    p.limitDiagonalSpeed = c.limit;
    // The pitch goes through the look component here, and the frame below passes it on to the
    // camera. Its sign is opposite to the camera angle above: -60 looks down.
    pitchLook(p).currentRotationY = c.pitch;
    frame();
    const dl::Vec3 moved = walk(p, c.stick, 1.0);
    EXPECT_NEAR(moved.x, c.perSecond.x, 0.05f) << c.stick.x << "," << c.stick.y << " pitch " << c.pitch;
    EXPECT_NEAR(moved.z, c.perSecond.z, 0.05f) << c.stick.x << "," << c.stick.y << " pitch " << c.pitch;
    EXPECT_TRUE(p.grounded);
  }
}

TEST_F(PlayerTest, WalkingSwaysTheWeaponsAndRunningGoesAlongTheView) {
  floor();
  CNController& p = player();
  frames(5);
  auto* sway = p.playerWeapons->getComponent<dl::Animation>();
  ASSERT_NE(sway, nullptr);
  moveStick().hold({0, 1});
  // A few frames pass with the stick held, so that both the moving flag and the sway animation
  // have been updated before they are read.
  frames(3);
  EXPECT_TRUE(p.isMoving);
  EXPECT_TRUE(sway->isPlaying("Walk_1"));
  moveStick().releaseHold();
  frame();
  EXPECT_FALSE(p.isMoving);

  const dl::Vec3 from = p.transform().position();
  // The run action alone moves the body, since the stick has already been released.
  devices.pressAction(3);
  seconds(1.0);
  devices.releaseAction(3);
  // No frame has run since the release, so the animation is still the one of the run.
  EXPECT_TRUE(sway->isPlaying("run"));
  // The tolerance of 0.35 m is a little more than one 60th of a second at 15 m/s, which leaves
  // room for a late first step.
  EXPECT_NEAR(p.transform().position().z - from.z, 15.0f, 0.35f) << "15 m/s along the view";
}

TEST_F(PlayerTest, JumpAddsUpToSixAndOnlyFromTheGround) {
  CNController& p = player();
  struct Case {
    float vy, after;
  };
  // The jump aims at 6 m/s upward but changes the speed by at most 6 in either direction. From -10
  // it reaches only -4, from 8 it drops to 6, and from 20 it drops to 14.
  const Case cases[] = {{0, 6}, {3, 6}, {-2, 4}, {-10, -4}, {8, 6}, {20, 14}};
  for (const Case& c : cases) {
    // Each case sets the ground flag and the speed by hand and runs no frame, so gravity and
    // contacts play no part.
    p.grounded = true;
    p.rigidBody->velocity = {0, c.vy, 0};
    p.JumpAction();
    EXPECT_FLOAT_EQ(p.rigidBody->velocity.y, c.after) << "from " << c.vy;
    EXPECT_FALSE(p.grounded);
    // The first call has cleared the ground flag, so this one must leave the speed as it is.
    p.JumpAction();
    EXPECT_FLOAT_EQ(p.rigidBody->velocity.y, c.after) << "no second jump in the air";
  }
}

TEST_F(PlayerTest, JumpButtonLeavesTheFloorAndALowContactLandsAgain) {
  floor();
  CNController& p = player();
  frames(10);
  EXPECT_NEAR(p.rigidBody->velocity.y, 0.0f, 0.05f);
  devices.pressAction(2);
  // One frame is enough to take the press. The button is then released so that the landing is not
  // followed by another jump.
  frame();
  devices.releaseAction(2);
  EXPECT_FALSE(p.grounded);
  // The root rests at a height of about 1.25, so a value above 1.3 shows that the body has really
  // left the floor.
  EXPECT_GT(p.transform().position().y, 1.3f);
  seconds(2.0);
  EXPECT_TRUE(p.grounded) << "landed on the floor";
  EXPECT_NEAR(p.transform().position().y, 1.25f, 0.05f);
}

TEST_F(PlayerTest, OnlyContactsBelowTheFeetLineGround) {
  CNController& p = player({0, 5, 0});
  frame();
  // Without gravity and speed the body hangs still, so the boxes placed below decide alone what it
  // touches.
  p.rigidBody->useGravity = false;
  p.rigidBody->velocity = dl::Vec3(0.0f);
  p.grounded = false;
  const float root = p.transform().position().y;
  dl::SceneObject& wall = world.createObject("Wall");
  // The box is 1 m wide, so its near face lies 0.895 - 0.5 = 0.395 m from the body's axis, at the
  // height of the root and well above the feet.
  wall.transform().setPosition({0.895f, root, 0});
  wall.addComponent<dl::BoxCollider>().size = {1, 1, 1};
  frames(3);
  EXPECT_FALSE(p.grounded) << "a wall beside the body is no ground";
  world.destroy(wall);
  dl::SceneObject& step = world.createObject("Step");
  step.transform().setPosition({0, root - 1.25f - 0.495f, 0});
  step.addComponent<dl::BoxCollider>().size = {2, 1, 2};
  frames(3);
  EXPECT_TRUE(p.grounded) << "a contact under the feet is";
}

TEST_F(PlayerTest, DamageWritesHitPointsAndTheBar) {
  CNController& p = player();
  p.damage(300);
  EXPECT_EQ(p.hp, 500);
  EXPECT_EQ(CNController::textHP->text, "500/800");
  // The bar is scaled to the share of hit points left: 500 / 800 = 0.625.
  EXPECT_FLOAT_EQ(CNController::rectHP->transform().localScale().x, 0.625f);
  EXPECT_TRUE(panels.shown.empty()) << "no lost panel while alive";
  p.resetHP();
  // A reset writes the label with the "HP : " prefix, while damage writes the bare numbers. Both
  // forms are expected as they stand.
  EXPECT_EQ(CNController::textHP->text, "HP : 800/800");
  EXPECT_FLOAT_EQ(CNController::rectHP->transform().localScale().x, 1.0f);
}

TEST_F(PlayerTest, AHudDestroyedUnderThePlayerLeavesNullLabelsThatEveryWriterSkips) {
  CNController& p = player();
  frame();
  // All labels have to be live first, otherwise finding them null afterwards would prove nothing
  // about the HUD's removal.
  ASSERT_TRUE(CNController::textScore && CNController::textHP && CNController::textAmmo &&
              CNController::textLevel && CNController::textEnemy && CNController::rectHP);
  world.destroy(*world.find("Canvas"));
  frame();
  // Each reference is turned into a bool here, so the loop can report a stale label by name
  // instead of stopping at the first.
  const std::pair<const char*, bool> labels[] = {
      {"textScore", static_cast<bool>(CNController::textScore)},
      {"textHP", static_cast<bool>(CNController::textHP)},
      {"textAmmo", static_cast<bool>(CNController::textAmmo)},
      {"textLevel", static_cast<bool>(CNController::textLevel)},
      {"textEnemy", static_cast<bool>(CNController::textEnemy)},
      {"rectHP", static_cast<bool>(CNController::rectHP)},
  };
  for (const auto& [name, live] : labels) EXPECT_FALSE(live) << name << " reads null once its HUD is gone";
  EXPECT_EQ(CNController::ins, &p) << "the player outlives its HUD";

  // Everything that writes to the labels skips them now, the death sequence too. (The body's
  // own links to the sticks and crosshair are its scene's, so no frame runs it without them.)
  p.damage(300);
  p.incHP();
  p.resetHP();
  // Damage leaves 500, first aid adds 500 and lifts the maximum to 1000, and the reset fills up to
  // that raised maximum, not to 800.
  EXPECT_EQ(p.hp, 1000);
  p.PlayerDamage(5000);
  EXPECT_EQ(p.hp, 0);
  frames(3);
  // The HUD is already gone at this point, so the player's own removal must cope with missing
  // labels too.
  world.destroy(p.object());
  frame();
  EXPECT_FALSE(CNController::ins) << "nor does the player outlive itself";
}

TEST_F(PlayerTest, LethalDamageRunsTheDeathSequenceOnce) {
  CNController& p = player();
  // Holds the probes in the order of the tags below: indices 0 to 2 are Enemy1 to Enemy3, 3 is the
  // Boss and 4 the plain Enemy.
  std::vector<StopProbe*> told;
  for (const char* tag : {"Enemy1", "Enemy2", "Enemy3", "Boss", "Enemy"}) {
    dl::SceneObject& e = world.createObject(std::string("Foe") + tag);
    e.setTag(tag);
    told.push_back(&e.addComponent<StopProbe>());
  }
  // Shares the tag Enemy2 with a probe but has no component that takes the message, which brings
  // out the missing-receiver log line.
  dl::SceneObject& mute = world.createObject("Mute");
  mute.setTag("Enemy2");
  frame();

  // 900 exceeds the 800 available, so the result has to stop at 0 and not go to -100, in the
  // field, the label and the bar alike.
  p.PlayerDamage(900);
  EXPECT_EQ(p.hp, 0);
  EXPECT_EQ(CNController::textHP->text, "0/800");
  EXPECT_FLOAT_EQ(CNController::rectHP->transform().localScale().x, 0.0f);
  EXPECT_EQ(played("Sounds/PlayerHurt"), 1);
  EXPECT_EQ(played("Sounds/PlayerDeath"), 1);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"});
  EXPECT_EQ(MatchOutcome::result, MatchResult::Lost);
  EXPECT_EQ(told[0]->stops, 1);
  EXPECT_EQ(told[1]->stops, 1);
  // Enemy3 is still told although the mute object with tag Enemy2 has no receiver, so a missing
  // receiver does not end the round.
  EXPECT_EQ(told[2]->stops, 1);
  EXPECT_EQ(told[3]->stops, 0) << "the boss is not told";
  EXPECT_EQ(told[4]->stops, 0) << "only Enemy1..3";
  EXPECT_EQ(logged("SendMessage stopAttack has no receiver! (object 'Mute')"), 1)
      << "the receiver is required";

  // Scripts and renderers are off; the body, its sounds and the view are not.
  dl::SceneObject& cam = camera(p).object();
  dl::SceneObject& gun = p.playerWeapons->transform().find("Pistol")->object();
  EXPECT_FALSE(p.enabled());
  EXPECT_FALSE(p.getComponent<CNMouseLook>()->enabled());
  EXPECT_FALSE(cam.getComponent<CNMouseLook>()->enabled());
  EXPECT_FALSE(gun.getComponent<PracticeTarget>()->enabled()) << "the drawn weapon's script";
  EXPECT_FALSE(gun.getComponent<dl::MeshRenderer>()->enabled());
  // The body, collider, sound source, camera, listener and weapon animation are checked one by
  // one, since a sweep that switched off every component would take them along.
  EXPECT_TRUE(p.rigidBody->enabled());
  EXPECT_TRUE(p.getComponent<dl::CapsuleCollider>()->enabled());
  EXPECT_TRUE(p.audioSource->enabled());
  EXPECT_TRUE(cam.getComponent<dl::Camera>()->enabled());
  EXPECT_TRUE(cam.getComponent<dl::AudioListener>()->enabled());
  EXPECT_TRUE(p.playerWeapons->getComponent<dl::Animation>()->enabled());

  // The second hit arrives at 0 hit points. It must repeat the hurt sound only, and the counts
  // below would show any part of the death sequence running twice.
  p.damage(50);  // still answers the message while disabled
  EXPECT_EQ(played("Sounds/PlayerHurt"), 2) << "a further hit only hurts";
  EXPECT_EQ(played("Sounds/PlayerDeath"), 1);
  EXPECT_EQ(panels.timesShown("LostPanel"), 1) << "no second death";
  EXPECT_EQ(told[0]->stops, 1);
  EXPECT_EQ(CNController::textHP->text, "0/800");
  EXPECT_EQ(p.hp, 0);
}

TEST_F(PlayerTest, ADeathAfterTheMatchHasEndedOpensNoLostPanel) {
  CNController& p = player();
  frame();
  // The first result wins: finish() returns true here, and the later death may neither replace the
  // result nor add a panel.
  ASSERT_TRUE(MatchOutcome::finish(world, MatchResult::Won, "WinPanel"));
  p.PlayerDamage(900);
  EXPECT_EQ(p.hp, 0) << "the death itself still runs";
  EXPECT_EQ(played("Sounds/PlayerDeath"), 1);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
  EXPECT_EQ(MatchOutcome::result, MatchResult::Won);
}

TEST_F(PlayerTest, FirstAidRaisesTheMaximumWithTheOverflow) {
  struct Case {
    int damage;
    int hp, HP;
    const char* text;
    float bar;
  };
  // First aid adds 500. After 100 damage that makes 700 + 500 = 1200, so the maximum rises as
  // well. After 700 it makes 600 and after 500 exactly 800, and both keep the maximum at 800.
  const Case cases[] = {
      {100, 1200, 1200, "HP : 1200/1200", 1.0f},
      {700, 600, 800, "HP : 600/800", 0.75f},
      {500, 800, 800, "HP : 800/800", 1.0f},
  };
  for (const Case& c : cases) {
    CNController& p = player();
    p.damage(c.damage);
    p.incHP();
    EXPECT_EQ(p.hp, c.hp) << "after " << c.damage;
    EXPECT_EQ(p.HP, c.HP) << "after " << c.damage;
    EXPECT_EQ(CNController::textHP->text, c.text);
    EXPECT_FLOAT_EQ(CNController::rectHP->transform().localScale().x, c.bar);
    // Player and canvas are rebuilt for each case, so that a maximum raised in one does not carry
    // over into the next.
    world.destroy(p.object());
    world.destroy(*world.find("Canvas"));
    frame();
  }
}

// Each call starts its own timer of 3 seconds, and no later call stops it. Calls at 0, 2 and 4 s
// set timers ending at 3, 5 and 7 s, and any of them hides the label.
TEST_F(PlayerTest, ToastsOverlapWithoutQueueingOrCancelling) {
  CNController& p = player();
  dl::Text& label = *p.textToast->getComponent<dl::Text>();
  p.showToast("first");
  EXPECT_TRUE(p.textToast->activeSelf());
  EXPECT_EQ(label.text, "first");
  seconds(2.0);
  p.showToast("second");
  EXPECT_EQ(label.text, "second") << "a later toast replaces the text";
  // Now at 3.1 s, the first timer has hidden the label, although the second text was on view for
  // only 1.1 s.
  seconds(1.1);
  EXPECT_FALSE(p.textToast->activeSelf()) << "the first timer hides it 3 s after the first call";
  seconds(0.9);
  p.showToast("third");  // at 4 s
  EXPECT_TRUE(p.textToast->activeSelf());
  // Now at 5.1 s, the third text is gone after about a second, because the timer of the second
  // call has run out.
  seconds(1.1);
  EXPECT_FALSE(p.textToast->activeSelf()) << "the second call's timer ends at 5 s";
}

TEST_F(PlayerTest, CrosshairTurnsRedOnEnemyAndBossTagsAndKeepsItsColourOnTheSky) {
  // High above the origin and without gravity, the body stays level with the targets and has open
  // sky behind them.
  CNController& p = player({0, 10, 0});
  p.rigidBody->useGravity = false;
  frame();
  const dl::Color red(1, 0, 0, 1), green(0, 1, 0, 1), white(1, 1, 1, 1);
  struct Case {
    const char* tag;
    dl::Color colour;
  };
  // The rows show that capitals matter, as "enemy" stays green, and that "Boss" also counts at the
  // end of a longer tag, as in "BigBoss".
  const Case cases[] = {{"Enemy", red},     {"Enemy1", red},     {"Boss", red},    {"BigBoss", red},
                        {"Terrain", green}, {"Untagged", green}, {"enemy", green}, {"Player", green}};
  for (const Case& c : cases) {
    dl::SceneObject& target = world.createObject("Target");
    target.setTag(c.tag);
    target.transform().setPosition(p.transform().position() + dl::Vec3(0, 0, 8));
    target.addComponent<dl::BoxCollider>().size = {2, 2, 1};
    // White is neither of the two result colours, so a red or green crosshair proves that this
    // frame wrote it.
    p.imgTarget->color = white;
    frame();
    EXPECT_EQ(p.imgTarget->color, c.colour) << c.tag;
    // Switching the target off empties the line of sight, and the colour must then stay as it was,
    // not return to white.
    target.setActive(false);
    frame();
    EXPECT_EQ(p.imgTarget->color, c.colour) << "open sky keeps the colour (" << c.tag << ")";
    world.destroy(target);
  }
  // With this flag off the crosshair is left alone, so even a target tagged Enemy straight ahead
  // must leave it white.
  Static::autoFire = false;
  dl::SceneObject& target = world.createObject("Target");
  target.setTag("Enemy");
  target.transform().setPosition(p.transform().position() + dl::Vec3(0, 0, 8));
  target.addComponent<dl::BoxCollider>().size = {2, 2, 1};
  p.imgTarget->color = white;
  frames(2);
  EXPECT_EQ(p.imgTarget->color, white) << "the aim indicator is switched off";
}

TEST_F(PlayerTest, FootstepsPlayTheSecondClipOncePerStepLength) {
  floor();
  CNController& p = player();
  frames(5);
  moveStick().hold({0, 1});
  // The wait ends halfway between two steps, so a small shift in timing cannot change the count of
  // 3.
  seconds(2.5);
  EXPECT_EQ(played("Sounds/Footstep2"), 3) << "at 0, 1 and 2 s";
  EXPECT_EQ(played("Sounds/Footstep1"), 0);
  moveStick().releaseHold();
  seconds(1.5);
  EXPECT_EQ(played("Sounds/Footstep2"), 3) << "standing still is silent";
  // The flag is true again after the pause, which means the next step may sound as soon as walking
  // resumes.
  EXPECT_TRUE(p.step);

  // The footstep sound is the second entry of this list, so a list of one has nothing to play. The
  // walk itself must go on.
  p.concrete = {"Sounds/Footstep1"};  // too short a list: walks, silently
  const float z = p.transform().position().z;
  moveStick().hold({0, 1});
  seconds(1.0);
  EXPECT_EQ(played("Sounds/Footstep1"), 0);
  // At 5 m/s a second covers about 5 m, so more than 4.5 m shows that the short list did not slow
  // the body.
  EXPECT_GT(p.transform().position().z, z + 4.5f);
}

}  // namespace
}  // namespace game
