// What the HUD shows when the player is hurt: the red edge flash that fades, and the dot round
// the crosshair on the side the hurt came from, as the player's view sees it.
#include "game/match/HurtFeedback.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/match/HitMarker.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

class HurtFeedbackTest : public test::MatchWorld {
 protected:
  CNController& ready() {
    floor();
    CNController& p = player();
    frame();
    return p;
  }
  HurtFeedback& hud() {
    // ASSERT_NE works only in functions that return void, so a missing HUD is reported with
    // EXPECT_NE.
    EXPECT_NE(HurtFeedback::ins.get(), nullptr);
    return *HurtFeedback::ins;
  }
  dl::Vec2 dot() { return hud().indicator->object().getComponent<dl::RectTransform>()->anchoredPosition; }
};

TEST_F(HurtFeedbackTest, TheHudHoldsTheFeedbackWiredAndHidden) {
  ready();
  HurtFeedback& h = hud();
  ASSERT_NE(h.flash, nullptr);
  ASSERT_NE(h.indicator, nullptr);
  EXPECT_EQ(h.flash->object().path(), "Canvas/HurtFeedback/Flash");
  EXPECT_EQ(h.flash->sprite, "UI/Vignette");
  EXPECT_FALSE(h.flash->raycastTarget) << "touches go through to the sticks";
  EXPECT_FALSE(h.indicator->raycastTarget);
  EXPECT_FALSE(h.flash->enabled());
  EXPECT_FALSE(h.indicator->enabled());
  ASSERT_NE(HitMarker::ins.get(), nullptr);
  EXPECT_EQ(HitMarker::ins->object().path(), "Canvas/CrossHair/HitMarker");
  EXPECT_FALSE(HitMarker::ins->hitSound.empty());
  EXPECT_NE(HitMarker::ins->audioSource, nullptr);
}

TEST_F(HurtFeedbackTest, TheDotSitsOnTheSideTheHurtCameFromAsTheViewSeesIt) {
  struct Case {
    const char* name;
    float yaw;        // the player's turn, degrees (positive turns right)
    dl::Vec3 toward;  // world direction from the player to the shooter
    float bearing;
    dl::Vec2 side;  // expected sign of the dot's place: x right, y up (ahead)
  };
  // The bearing is the world direction less the player's turn, height ignored: world +Z is 0, so a
  // player turned 90 sees it at 0 - 90 = -90. A raised shooter at (-1, 0.6, 1) still gives -45.
  const Case cases[] = {
      {"front", 0.0f, {0, 0, 1}, 0.0f, {0, 1}},
      {"left", 0.0f, {-1, 0, 0}, -90.0f, {-1, 0}},
      {"right", 0.0f, {1, 0, 0}, 90.0f, {1, 0}},
      {"behind", 0.0f, {0, 0, -1}, 180.0f, {0, -1}},
      {"ahead-left, raised", 0.0f, {-1, 0.6f, 1}, -45.0f, {-1, 1}},
      {"turned right, shooter on world +X is ahead", 90.0f, {1, 0, 0}, 0.0f, {0, 1}},
      {"turned right, shooter on world +Z is to the left", 90.0f, {0, 0, 1}, -90.0f, {-1, 0}},
  };
  CNController& p = ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.transform().setRotation(dl::angleAxisDegrees(c.yaw, dl::kUp));
    const dl::Vec3 at = p.transform().position();
    // The source has to be given before the damage that uses it. The dot is placed during
    // damage(), so no frame is needed before the checks. Each case costs 1 hit point, which leaves
    // the player alive throughout.
    p.damageFrom(at + c.toward * 12.0f);
    p.damage(1);
    HurtFeedback& h = hud();
    EXPECT_TRUE(h.indicatorShown());
    const float b = h.lastBearing();
    // Straight behind may come out as 180 or -180, which are the same direction, so the sign is
    // dropped there; other bearings keep theirs.
    EXPECT_NEAR(std::abs(b) > 179.0f ? std::abs(b) : b, c.bearing, 1.0f);
    const dl::Vec2 d = dot();
    EXPECT_NEAR(glm::length(d), h.indicatorRadius, 0.5f) << "on its circle round the crosshair";
    for (int axis = 0; axis < 2; ++axis) {
      // A diagonal puts about 0.7 of the radius on each axis, well above the 0.3 asked for. An
      // axis with no expected side has to stay within 1 of the centre.
      if (c.side[axis] == 0)
        EXPECT_NEAR(d[axis], 0.0f, 1.0f) << "axis " << axis;
      else
        EXPECT_GT(d[axis] * c.side[axis], 0.3f * h.indicatorRadius) << "axis " << axis;
    }
  }
}

TEST_F(HurtFeedbackTest, TheFlashAndTheDotFadeInTheirTime) {
  CNController& p = ready();
  HurtFeedback& h = hud();
  p.damageFrom(p.transform().position() + dl::Vec3(-10, 0, 0));
  p.damage(10);
  EXPECT_TRUE(h.flash->enabled());
  EXPECT_NEAR(h.flash->color.a, h.flashColor.a, 1e-4f) << "full strength at the hit";
  EXPECT_NEAR(h.flash->color.r, h.flashColor.r, 1e-4f);
  EXPECT_NEAR(h.indicator->color.a, h.indicatorColor.a, 1e-4f);
  seconds(h.flashTime * 0.5);
  EXPECT_NEAR(h.flash->color.a, h.flashColor.a * 0.5f, 0.06f) << "half faded halfway";
  EXPECT_NEAR(h.indicator->color.a, h.indicatorColor.a, 1e-4f)
      << "the dot holds for the first half of its time";
  // One step more than the rest of the flash time, so the check falls after the end and not on it.
  seconds(h.flashTime * 0.5 + kStep);
  EXPECT_FALSE(h.flashing());
  EXPECT_FALSE(h.flash->enabled());
  EXPECT_TRUE(h.indicatorShown()) << "the dot outlasts the flash";
  // The waits now add up to indicatorTime plus one step.
  seconds(h.indicatorTime - h.flashTime);
  EXPECT_FALSE(h.indicatorShown());
  EXPECT_FALSE(h.indicator->enabled());
  EXPECT_FLOAT_EQ(h.indicator->color.a, 0.0f);
}

TEST_F(HurtFeedbackTest, AHurtFromNowhereFlashesWithoutADotAndASourceServesOneHurtOnly) {
  CNController& p = ready();
  HurtFeedback& h = hud();
  p.damage(5);
  EXPECT_TRUE(h.flashing());
  EXPECT_FALSE(h.indicatorShown()) << "no source given";
  // Longer than both fades, so a flash or dot seen afterwards belongs to the next hurt.
  seconds(1.2);
  p.damageFrom(p.transform().position() + dl::Vec3(10, 0, 0));
  p.damage(5);
  EXPECT_TRUE(h.indicatorShown());
  seconds(1.2);
  p.damage(5);
  EXPECT_TRUE(h.flashing());
  EXPECT_FALSE(h.indicatorShown()) << "the last source was used up by its own hurt";
}

TEST_F(HurtFeedbackTest, ADeadPlayerShowsNoMoreHurts) {
  CNController& p = ready();
  HurtFeedback& h = hud();
  p.damage(800);  // exactly the hit points left: the killing blow still flashes
  EXPECT_EQ(p.hp, 0);
  EXPECT_TRUE(h.flashing());
  seconds(1.2);
  // The source is given as well, so a dot would be possible if the dead player's hurt reached the
  // HUD.
  p.damageFrom(p.transform().position() + dl::Vec3(10, 0, 0));
  p.damage(5);
  EXPECT_FALSE(h.flashing());
  EXPECT_FALSE(h.indicatorShown());
}

TEST_F(HurtFeedbackTest, WithoutTheFeedbackOnTheHudAHurtStillCounts) {
  CNController& p = ready();
  world.destroy(*world.find("Canvas/HurtFeedback"));
  // The reference turns null once the frame has carried out the destruction; the hurt that follows
  // has to work without it.
  frame();
  EXPECT_EQ(HurtFeedback::ins.get(), nullptr);
  p.damageFrom(p.transform().position() + dl::Vec3(10, 0, 0));
  p.damage(30);
  // The player starts with 800 hit points, and 800 - 30 = 770.
  EXPECT_EQ(p.hp, 770);
}

}  // namespace
}  // namespace game
