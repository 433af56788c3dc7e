// The transient effects: floating texts, self-expiring hit effects and explosions, the wiggle
// and the one-shot match sounds.
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/AudioEffect.h"
#include "game/match/BloodEffect.h"
#include "game/match/DeActive.h"
#include "game/match/TextEffect.h"
#include "game/match/WiggleEffect.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

class EffectsTest : public test::MatchWorld {
 protected:
  // A HUD and a camera at the origin looking along +Z.
  dl::Camera& scene() {
    make("Match/Canvas");
    dl::SceneObject& cam = world.createObject("MainCamera");
    cam.setTag("MainCamera");
    return cam.addComponent<dl::Camera>();
  }
  // A pooled-style floating text: made, put away, set up, shown.
  TextEffect& floating(dl::Vec3 pos, float secs, const std::string& str) {
    // Activation is what reads the fields: it works out the rise and finds the parent, as the
    // tests check before any frame has run. That is why the object is put away first and shown
    // again once its fields are set.
    dl::SceneObject& o = make("Effects/TextEffect");
    o.setActive(false);
    auto& t = *o.getComponent<TextEffect>();
    t.pos3D = pos;
    t.timeShowText = secs;
    t.text->text = str;
    o.setActive(true);
    return t;
  }
  dl::Vec2 pivotOnScreen(TextEffect& t) {
    auto& r = *t.getComponent<dl::RectTransform>();
    const dl::Rect rect = r.currentRect();
    // The pivot is a fraction of the rectangle, so (0.5, 0.5) gives its centre; that is the point
    // the effect places on the screen.
    return rect.min() + rect.size() * r.pivot;
  }
};

TEST_F(EffectsTest, FloatingTextRisesThreePointSixOverItsLife) {
  dl::Camera& cam = scene();
  struct Case {
    float secs, vy;
  };
  // The expected rate is 3.6 divided by the lifetime, so short and long texts climb the same
  // height: 3.6 / 1.2 = 3 units a second.
  const Case cases[] = {{2.2f, 3.6f / 2.2f}, {1.2f, 3.0f}, {3.6f, 1.0f}};
  for (const Case& c : cases) {
    TextEffect& t = floating({0, 0, 20}, c.secs, "+80 bullet PISTOL");
    EXPECT_FLOAT_EQ(t.vy, c.vy) << c.secs;
    EXPECT_EQ(t.transform().parent(), &world.find("Canvas/HPEnemy")->transform());
    seconds(0.5);
    EXPECT_NEAR(t.dy, 0.5f, 1e-4f);
    // After 0.5 s a text that lives 1.2 s is expected at height 3 + 0.5 * 3 = 4.5.
    const dl::Vec3 want = cam.worldToScreenPoint({0, 3 + t.dy * c.vy, 20});
    const dl::Vec2 got = pivotOnScreen(t);
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f) << "starts 3 above the point and rises at " << c.vy;
    EXPECT_NEAR(t.transform().localScale().x, 10.0f / 20.0f, 1e-4f) << "farther is smaller";
    EXPECT_TRUE(t.text->enabled());
    seconds(c.secs - 0.5 + 0.1);
    EXPECT_FALSE(t.object().activeSelf()) << "back to the pool when its time is up";
    world.destroy(t.object());
  }
}

TEST_F(EffectsTest, FloatingTextBehindTheCameraIsHiddenAndStillExpires) {
  dl::Camera& cam = scene();
  TextEffect& t = floating({0, 0, -20}, 2.2f, "+500 HP");
  seconds(0.5);
  EXPECT_FALSE(t.text->enabled());
  // Half a turn puts the point at z -20 in front of the camera. The text is hidden through its
  // Text component, so its object stays active and its clock runs on.
  cam.transform().setLocalEulerAngles({0, 180, 0});
  frame();
  EXPECT_TRUE(t.text->enabled()) << "shown once the camera turns towards it";
  cam.transform().setLocalEulerAngles({0, 0, 0});
  frame();
  EXPECT_FALSE(t.text->enabled());
  seconds(1.7);
  EXPECT_FALSE(t.object().activeSelf()) << "removed on time although never seen";
}

TEST_F(EffectsTest, FloatingTextFindsANewHudAfterTheOldOneIsGone) {
  scene();
  TextEffect& t = floating({0, 0, 20}, 1.2f, "a");
  dl::SceneObject* oldHud = world.find("Canvas");
  EXPECT_EQ(t.transform().parent(), &world.find("Canvas/HPEnemy")->transform());
  world.destroy(t.object());
  world.destroy(*oldHud);
  // Destruction waits for the frame. Without it, the lookup for the second text could still meet
  // the old HUD.
  frame();
  make("Match/Canvas");
  TextEffect& next = floating({0, 0, 20}, 1.2f, "b");
  EXPECT_EQ(next.transform().parent(), &world.find("Canvas/HPEnemy")->transform());
  ASSERT_TRUE(TextEffect::pr);
  EXPECT_EQ(&TextEffect::pr->transform(), next.transform().parent());
}

TEST_F(EffectsTest, WithTheHudGoneTheParentReadsNullAndAFloatingTextStillRunsItsCourse) {
  scene();
  TextEffect& t = floating({0, 0, 20}, 1.2f, "a");
  ASSERT_TRUE(TextEffect::pr);
  world.destroy(t.object());
  world.destroy(*world.find("Canvas"));
  frame();
  EXPECT_FALSE(TextEffect::pr) << "the parent went with its HUD";
  EXPECT_EQ(TextEffect::pr.get(), nullptr);
  TextEffect& orphan = floating({0, 0, 20}, 1.2f, "b");
  EXPECT_EQ(orphan.transform().parent(), nullptr) << "nothing to hang it under";
  // 1.0 s is inside the 1.2 s life and 1.3 s is past it, so the clock is shown to need no parent.
  seconds(1.0);
  EXPECT_TRUE(orphan.object().activeSelf());
  seconds(0.3);
  EXPECT_FALSE(orphan.object().activeSelf()) << "put away on time all the same";
}

TEST_F(EffectsTest, HitEffectsRestartTheirParticlesAndPutThemselvesAway) {
  for (const char* path : {"Effects/Blood", "Effects/Smoke"}) {
    dl::SceneObject& o = make(path);
    // The first activation is spent here, so both rounds start from a used effect, as a pool would
    // hand it out; the second round shows that particles and timer start afresh.
    frame();
    o.setActive(false);
    for (int round = 0; round < 2; ++round) {
      o.setActive(true);
      frame();
      auto* ps = o.getComponent<dl::ParticleSystem>();
      EXPECT_GT(ps->particleCount(), 0) << path << " round " << round;
      seconds(1.0);
      EXPECT_TRUE(o.activeSelf()) << path;
      seconds(0.3);
      EXPECT_FALSE(o.activeSelf()) << path << " gone 1.2 s after each activation";
    }
  }
}

TEST_F(EffectsTest, ExplosionFlashesItsLightThenGoesAfterItsLifeTime) {
  dl::SceneObject& o = make("Effects/Explosion");
  o.setActive(false);
  o.setActive(true);
  auto* light = o.getComponent<dl::Light>();
  auto* deActive = o.getComponent<DeActive>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(deActive->l, light);
  EXPECT_TRUE(light->enabled());
  frame();
  EXPECT_GT(o.getComponent<dl::ParticleSystem>()->particleCount(), 0);
  EXPECT_GT(o.transform().find("Smoke")->object().getComponent<dl::ParticleSystem>()->particleCount(), 0)
      << "the child systems start too";
  seconds(0.1);
  EXPECT_TRUE(light->enabled());
  seconds(0.12);
  EXPECT_FALSE(light->enabled()) << "a 0.2 s flash";
  // Brings the total to about 3.1 s, and the next wait to about 3.3 s, so the end has to fall
  // between the two.
  seconds(2.9);
  EXPECT_TRUE(o.activeSelf());
  seconds(0.2);
  EXPECT_FALSE(o.activeSelf()) << "put away 0.2 + LifeTime s after activation";
  o.setActive(true);
  EXPECT_TRUE(light->enabled()) << "every activation flashes again";
}

TEST_F(EffectsTest, WiggleGoesOutToItsTargetAndBack) {
  dl::SceneObject& o = world.createObject("Leaf");
  o.transform().setPosition({1, 2, 3});
  auto& w = o.addComponent<WiggleEffect>();
  w.distance = {1, 2, 3};
  w.speed = 1.0f;
  // The first frame takes the current position as the start and picks a target, so both are read
  // after it.
  frame();
  const dl::Vec3 start = w.startPos;
  EXPECT_EQ(start, dl::Vec3(1, 2, 3));
  for (int i = 0; i < 3; ++i)
    EXPECT_LE(std::abs(w.toPos[i] - start[i]), w.distance[i] + 1e-5f) << "within the distance";
  const dl::Vec3 target = w.toPos;
  seconds(0.25);
  // speed acts as a duration in seconds: elapsed time over speed is the share of the wiggle done.
  // At a share of 0.25 the way out is 2 * 0.25 = half done.
  const float t = (static_cast<float>(world.time().time) - w.timeStart) / w.speed;
  EXPECT_NEAR(glm::distance(o.transform().position(), glm::mix(start, target, 2 * t)), 0.0f, 1e-3f)
      << "going out";
  seconds(0.5);
  // The second half runs home: at a share of 0.75, (0.75 - 0.5) * 2 = 0.5, halfway back to the
  // start.
  const float back = (static_cast<float>(world.time().time) - w.timeStart) / w.speed;
  EXPECT_NEAR(glm::distance(o.transform().position(), glm::mix(target, start, (back - 0.5f) * 2)), 0.0f,
              1e-3f)
      << "coming back";
  seconds(0.3);
  EXPECT_NE(w.toPos, target) << "a new target after each wiggle";
  EXPECT_EQ(w.startPos, start) << "always from the same start";

  // Dividing by this length would give no usable share. The object must hold its place, and a NaN
  // position would fail the comparison too.
  w.speed = 0.0f;
  const dl::Vec3 still = o.transform().position();
  frames(3);
  EXPECT_EQ(o.transform().position(), still) << "no wiggle of no length";
}

TEST(WiggleCurve, EvenlySpacedValuesReadLinearly) {
  WiggleEffect w;
  struct Case {
    std::vector<float> curve;
    float t, a;
  };
  // The values sit at equal steps from 0 to 1 with straight lines between: on {0, 0.2, 1}, 0.75
  // falls halfway between 0.2 and 1, giving 0.6. An empty curve returns t itself, a single value
  // is constant, and t outside 0 to 1 takes the nearest end.
  const Case cases[] = {
      {{}, 0.3f, 0.3f},     {{0, 1}, 0.25f, 0.25f}, {{0, 1, 0}, 0.5f, 1.0f}, {{0, 1, 0}, 0.75f, 0.5f},
      {{0, 1}, 1.5f, 1.0f}, {{0, 1}, -0.5f, 0.0f},  {{0.4f}, 0.9f, 0.4f},    {{0, 0.2f, 1}, 0.75f, 0.6f},
  };
  for (const Case& c : cases) {
    w.curve = c.curve;
    EXPECT_NEAR(w.evaluate(c.t), c.a, 1e-6f) << c.t << " on " << c.curve.size() << " values";
  }
}

TEST_F(EffectsTest, MatchSoundsPlayTheirClips) {
  dl::SceneObject& o = make("Match/AudioEffect");
  auto& fx = *o.getComponent<AudioEffect>();
  EXPECT_EQ(o.name(), "AudioEffect");
  fx.playItemSound();
  EXPECT_EQ(played("Sounds/Pickup"), 1);
  fx.playNextLevel();
  EXPECT_EQ(played("Sounds/LevelUp"), 1);
  fx.playItemSound();
  // The count runs over the whole test, so the first pickup sound is included.
  EXPECT_EQ(played("Sounds/Pickup"), 2);
  EXPECT_EQ(played("Sounds/RifleM4"), 0) << "held, never played";
}

}  // namespace
}  // namespace game
