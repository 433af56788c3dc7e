// The small UI behaviours of the panel layer: press and hover scaling, the advertising
// button's wobble and the safe-area inset of a plain rectangle.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/AdBtnAnime.h"
#include "game/ui/AdaptScreen.h"
#include "game/ui/ButtonAnime.h"
#include "tests/support/RecordingHost.h"

namespace game {
namespace {

// Ticks a bare world by hand, so that each widget can be checked at a chosen moment of its
// animation. WidgetTest holds the world and its tweens; AdaptScreenTest adds a screen, a UI system
// and a bridge whose outgoing commands are recorded. The inset tests make a round trip: the
// component asks for channel info on its first frame, the test posts a safe size, and the next
// tick changes the rectangle's offsets. The game types are registered before anything is built.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { registerGameTypes(); }
  // The tolerance keeps rounding in the summed time from adding a tick: 0.3 seconds in steps of
  // 0.02 is 15 ticks.
  void run(double seconds, double step = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += step) world.tick(step);
  }

  dl::World world;
  // Declared after the world it is built on, so it is also destroyed before it.
  dl::Tweens tweens{world};
};

float scaleX(const dl::SceneObject& o) {
  return o.transform().localScale().x;
}

TEST_F(WidgetTest, ButtonGrowsWhileHoveredOrPressedAndReturnsToItsOwnScale) {
  // The second pass stops game time; the same sizes are reached only if the scaling runs on
  // unscaled time.
  for (const double timeScale : {1.0, 0.0}) {
    SCOPED_TRACE(timeScale);
    world.setTimeScale(timeScale);
    dl::SceneObject& o = world.createObject("Button");
    // Set before the component is added, so its resting size must be 2 and not a fixed 1.
    o.transform().setLocalScale(dl::Vec3(2.0f));
    auto& anime = o.addComponent<ButtonAnime>();
    world.tick(0.02);
    EXPECT_EQ(anime.BaseScale, dl::Vec3(2.0f));
    const dl::PointerEventData data;
    struct Step {
      void (ButtonAnime::*event)(const dl::PointerEventData&);
      float expected;
    };
    // The events run in order on one object, each starting from the scale the one before left: 2
    // to 2.3, back to 2, and the same again.
    for (const Step s : {Step{&ButtonAnime::onPointerEnter, 2.3f}, Step{&ButtonAnime::onPointerExit, 2.0f},
                         Step{&ButtonAnime::onPointerDown, 2.3f}, Step{&ButtonAnime::onPointerUp, 2.0f}}) {
      (anime.*s.event)(data);
      run(0.3);
      EXPECT_NEAR(scaleX(o), s.expected, 1e-4f);
    }
    // A quick press and release ends at rest, not grown.
    anime.onPointerDown(data);
    world.tick(0.1);
    anime.onPointerUp(data);
    run(0.3);
    EXPECT_NEAR(scaleX(o), 2.0f, 1e-4f);
  }
}

TEST_F(WidgetTest, AdButtonSwingsBackAndForthForeverEvenWhilePaused) {
  world.setTimeScale(0.0);
  dl::SceneObject& o = world.createObject("AdBtn");
  // Set before the first tick, because the swing starts there.
  o.addComponent<AdBtnAnime>().fadeTime = 0.5f;
  auto angle = [&] {
    // Euler angles wrap, so 359 degrees is read as -1; otherwise a dip just below zero would count
    // as the highest angle.
    float z = o.transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  };
  world.tick(0.02);  // first frame starts the swing
  float lowest = 100.0f, highest = -100.0f;
  for (int i = 0; i < 500; ++i) {  // ten seconds, ten half swings
    world.tick(0.02);
    lowest = std::min(lowest, angle());
    highest = std::max(highest, angle());
  }
  EXPECT_NEAR(highest, 20.0f, 0.05f);
  EXPECT_NEAR(lowest, 0.0f, 0.05f);
  run(0.5);
  const float before = angle();
  // Back and forth takes one second, so samples a quarter apart differ; samples a whole second
  // apart would match.
  run(0.25);
  EXPECT_NE(angle(), before) << "still swinging";
}

using dl::test::RecordingHost;

class AdaptScreenTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    world.provide<dl::Screen>(&screen);
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    world.createObject("ClientIdeMessage").addComponent<ClientIdeMessage>();
    // Drops whatever the setup sent, so the tests compare commands from their own steps.
    host.sent.clear();
  }
  // The bridge dies with the fixture, so the static pointer to it is released first.
  void TearDown() override { ClientIdeSystem::UseBridge(nullptr); }

  // A canvas scaled by height, with a full-screen rectangle and its inset behaviour.
  AdaptScreen& build(bool portrait) {
    dl::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<dl::RectTransform>();
    canvas.addComponent<dl::Canvas>();
    auto& scaler = canvas.addComponent<dl::CanvasScaler>();
    scaler.matchWidthOrHeight = 1.0f;
    dl::SceneObject& form = world.createObject("Form", &canvas.transform());
    auto& rect = form.addComponent<dl::RectTransform>();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    auto& adapt = form.addComponent<AdaptScreen>();
    adapt.formTransForm = &rect;
    adapt.IsPortrait = portrait;
    return adapt;
  }
  // The message names the target object, its method and a JSON argument; the tick gives it a frame
  // to arrive.
  void answer(int safeSize) {
    bridge.post({"ClientIdeMessage", "callChannel", R"({"safeSize": )" + std::to_string(safeSize) + "}"});
    world.tick(0.02);
  }

  dl::Screen screen;
  dl::UiSystem ui{world};
  dl::HostBridge bridge{world};
  RecordingHost host;
};

struct AspectCase {
  const char* name;
  int w, h;
  int safeSize;
  dl::Rect expected;  // screen pixels
};

TEST_F(AdaptScreenTest, LandscapeInsetScalesWithTheCanvasAtEachAspect) {
  // Safe sizes are in canvas units. At a height of 1080 against the reference 720 the factor is
  // 1.5, so 40 units become 60 pixels on each side and 2340 - 120 = 2220 remain.
  const std::vector<AspectCase> cases = {
      {"16:9 reference", 1280, 720, 40, {40, 0, 1200, 720}},
      {"19.5:9 phone", 2340, 1080, 40, {60, 0, 2220, 1080}},
      {"no inset", 2340, 1080, 0, {0, 0, 2340, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen.width = c.w;
    screen.height = c.h;
    host.sent.clear();
    AdaptScreen& adapt = build(false);
    EXPECT_TRUE(host.sent.empty()) << "asks on its first frame";
    world.tick(0.02);
    EXPECT_EQ(host.commands(), std::vector<std::string>{"onChannelInfo"});
    answer(c.safeSize);
    EXPECT_EQ(adapt.width, c.safeSize);
    const dl::Rect& r = adapt.formTransForm->rect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    // Climbs from the form to its canvas, so both go and the next size starts from an empty scene.
    world.destroy(adapt.object().transform().parent()->object());
    world.tick(0.02);
  }
}

TEST_F(AdaptScreenTest, PortraitMovesOnlyTheTopEdge) {
  AdaptScreen& adapt = build(true);
  world.tick(0.02);
  answer(50);
  EXPECT_EQ(adapt.hight, 50);
  EXPECT_EQ(adapt.width, 0);
  EXPECT_EQ(adapt.formTransForm->offsetMin, dl::Vec2(0, 0));
  EXPECT_EQ(adapt.formTransForm->offsetMax, dl::Vec2(0, 50));
}

TEST_F(AdaptScreenTest, AnAnswerAfterTheObjectIsGoneIsHarmless) {
  AdaptScreen& adapt = build(false);
  // This frame sends the request, so the object is destroyed while its answer is still owed.
  world.tick(0.02);
  world.destroy(adapt.object());
  world.tick(0.02);
  answer(40);
  SUCCEED();
}

}  // namespace
}  // namespace game
