// The first-person arms on the first map, on screens from 4:3 to 21:9 and for either hand: each
// weapon's arms, at rest after their draw, sit in the lower right of the view and clear of every
// control of the overlay, every HUD text and the walking stick, with the controls on the right or
// mirrored to the left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/match/ControlSettings.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/ViewModelPlacement.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/ArmsOnScreen.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/OverlayParts.h"

namespace game {
namespace {

struct Aspect {
  const char* name;
  int width, height;
};

// The first map with every weapon to hand: all guns owned and grenades left.
struct ArmedMatch {
  test::MatchFixture m{"scene01a"};
  dl::Screen* screen = nullptr;
  WeaponManager* manager = nullptr;

  ArmedMatch() {
    Static::hasGun.fill(true);
    Static::numGrenade = 3;
    screen = m.world().service<dl::Screen>();
    if (dl::SceneObject* holder = m.world().find("WeaponAnim"))
      manager = holder->getComponent<WeaponManager>();
  }
  bool ready() const { return m.loaded() && screen && manager; }
  void shape(const Aspect& a) {
    screen->width = a.width;
    screen->height = a.height;
  }
  // The next weapon of the cycle, past the longest draw, with its arms at rest.
  dl::SceneObject* nextWeaponAtRest() {
    manager->changeWeapon();
    m.seconds(1.7);
    return WeaponManager::currentWeapon.get();
  }
};

TEST(ArmsPlacement, EveryWeaponSitsLowerRightClearOfTheOverlay) {
  ArmedMatch armed;
  ASSERT_TRUE(armed.ready());
  test::MatchFixture& m = armed.m;
  const Aspect aspects[] = {{"4:3", 1024, 768},     {"16:10", 1280, 800}, {"16:9", 1280, 720},
                            {"19.5:9", 2340, 1080}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}};
  for (const bool leftHanded : {false, true}) {
    ControlSettings settings = ControlSettings::Current();
    settings.leftHanded = leftHanded;
    ControlSettings::Apply(m.world(), settings);
    for (const Aspect& a : aspects) {
      armed.shape(a);
      m.frames(2);
      for (std::size_t slot = 0; slot < kWeaponSlots.size(); ++slot) {
        dl::SceneObject* weapon = armed.nextWeaponAtRest();
        ASSERT_NE(weapon, nullptr);
        SCOPED_TRACE(std::string(a.name) + " " + weapon->name() + (leftHanded ? " left-handed" : ""));
        const dl::Rect arms = test::armsOnScreen(m.world(), *weapon);
        ASSERT_FALSE(arms.empty()) << "the arms are on the screen";
        EXPECT_GE(arms.width, 0.18f * a.height) << "enough of them shows";
        EXPECT_GE(arms.height, 0.12f * a.height);
        EXPECT_GT(arms.center().x, a.width * 0.5f) << "right of the centre";
        EXPECT_LT(arms.y, a.height * 0.5f) << "from the lower half";
        const auto controls = test::overlayControls(m.world());
        EXPECT_GE(controls.size(), 4u) << "fire, weapon, jump and run at least";
        for (const test::OverlayPart& c : controls) EXPECT_FALSE(test::overlaps(arms, c.rect)) << c.path;
        for (const test::OverlayPart& t : test::hudTexts(m.world()))
          EXPECT_FALSE(test::overlaps(arms, t.rect)) << t.path;
        const dl::Rect stick = m.world().find("Canvas/Move")->getComponent<dl::RectTransform>()->rect();
        EXPECT_FALSE(test::overlaps(arms, stick)) << "the walking stick, on the right when left-handed";
      }
    }
  }
  ControlSettings::Apply(m.world(), ControlSettings::Read(m.world()));
}

// The controls screen's views from 50 to 90 degrees: the holder is stretched so that every
// weapon's arms land where they do under 60, at 4:3 and at 21:9, and stay clear of the overlay,
// while each gun's shots still leave from the same place.
TEST(ArmsPlacement, EveryFieldOfViewDrawsTheArmsWhereTheReferenceViewDoes) {
  ArmedMatch armed;
  ASSERT_TRUE(armed.ready());
  test::MatchFixture& m = armed.m;
  const auto viewOf = [&](float fov) {
    ControlSettings settings = ControlSettings::Current();
    settings.fieldOfView = fov;
    ControlSettings::Apply(m.world(), settings);
    m.frames(2);
  };
  for (const Aspect& a : {Aspect{"4:3", 1024, 768}, Aspect{"21:9", 2520, 1080}}) {
    armed.shape(a);
    for (std::size_t slot = 0; slot < kWeaponSlots.size(); ++slot) {
      dl::SceneObject* weapon = armed.nextWeaponAtRest();
      ASSERT_NE(weapon, nullptr);
      viewOf(60.0f);
      const dl::Rect reference = test::armsOnScreen(m.world(), *weapon);
      ASSERT_FALSE(reference.empty());
      const Firearm* gun = weapon->getComponent<Firearm>();
      const dl::Vec3 muzzle = gun ? gun->muzzlePosition(gun->muzzleFlash) : dl::Vec3(0.0f);
      for (const float fov : {50.0f, 75.0f, 90.0f}) {
        SCOPED_TRACE(std::string(a.name) + " " + weapon->name() + " at " + std::to_string(fov));
        viewOf(fov);
        ASSERT_FLOAT_EQ(dl::Camera::main(m.world())->fieldOfView, fov);
        const dl::Rect arms = test::armsOnScreen(m.world(), *weapon);
        const float slack = 0.01f * a.height;
        EXPECT_NEAR(arms.x, reference.x, slack);
        EXPECT_NEAR(arms.y, reference.y, slack);
        EXPECT_NEAR(arms.right(), reference.right(), slack);
        EXPECT_NEAR(arms.top(), reference.top(), slack);
        for (const test::OverlayPart& c : test::overlayControls(m.world()))
          EXPECT_FALSE(test::overlaps(arms, c.rect)) << c.path;
        if (gun) {
          EXPECT_LT(glm::length(gun->muzzlePosition(gun->muzzleFlash) - muzzle), 1e-2f)
              << "shots leave from the same place";
        }
      }
    }
  }
  ControlSettings::Apply(m.world(), ControlSettings::Read(m.world()));
}

// Walking bobs the weapon holder side to side and rolls it a little; through a whole stride the
// arms stay clear of the controls and the HUD texts on the narrowest and the widest screen.
TEST(ArmsPlacement, TheArmsStayClearThroughAWalkingStride) {
  ArmedMatch armed;
  ASSERT_TRUE(armed.ready());
  test::MatchFixture& m = armed.m;
  auto* bob = armed.manager->object().getComponent<dl::Animation>();
  ASSERT_NE(bob, nullptr);
  for (const Aspect& a : {Aspect{"4:3", 1024, 768}, Aspect{"21:9", 2520, 1080}}) {
    armed.shape(a);
    m.frames(2);
    for (std::size_t slot = 0; slot < kWeaponSlots.size(); ++slot) {
      dl::SceneObject* weapon = armed.nextWeaponAtRest();
      ASSERT_NE(weapon, nullptr);
      SCOPED_TRACE(std::string(a.name) + " " + weapon->name());
      const auto controls = test::overlayControls(m.world());
      const auto texts = test::hudTexts(m.world());
      for (int f = 0; f < 60; ++f) {  // the walk's stride is a second long
        bob->crossFade("Walk_1");     // as the player does every step while moving
        m.frames(1);
        if (f % 3) continue;
        const dl::Rect arms = test::armsOnScreen(m.world(), *weapon);
        for (const test::OverlayPart& c : controls)
          EXPECT_FALSE(test::overlaps(arms, c.rect)) << c.path << " frame " << f;
        for (const test::OverlayPart& t : texts)
          EXPECT_FALSE(test::overlaps(arms, t.rect)) << t.path << " frame " << f;
      }
    }
  }
}

// The turn keeps what is seen at the edge bearing as far from the right edge, in screen heights,
// as on the reference screen: for every shape and every field of view the settings offer.
TEST(ArmsPlacement, TheTurnKeepsTheEdgeBearingsDistanceFromTheRightEdge) {
  ViewModelPlacement p;
  const float aspects[] = {4.0f / 3.0f, 16.0f / 10.0f, 16.0f / 9.0f, 19.5f / 9.0f, 21.0f / 9.0f};
  for (const float fov : {50.0f, 60.0f, 90.0f})
    for (const float aspect : aspects) {
      SCOPED_TRACE(testing::Message() << "aspect " << aspect << ", view " << fov);
      const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
      // Half-heights from the right edge of a bearing's point on the screen.
      auto fromEdge = [&](float a, float degrees) { return a - std::tan(glm::radians(degrees)) / tanHalf; };
      const float turn = p.turnFor(aspect, fov);
      EXPECT_NEAR(fromEdge(aspect, p.edgeBearing + turn), fromEdge(p.referenceAspect, p.edgeBearing), 1e-4f);
      if (aspect < p.referenceAspect - 0.01f) {
        EXPECT_LT(turn, 0.0f) << "in, on a narrower screen";
      }
      if (aspect > p.referenceAspect + 0.01f) {
        EXPECT_GT(turn, 0.0f) << "out, on a wider one";
      }
    }
  EXPECT_NEAR(p.turnFor(p.referenceAspect, 60.0f), 0.0f, 1e-5f) << "none on the reference screen";
}

// The throw winds up for 1.4 s, throws, and comes back to idle at 2 s; the arms are in view
// all the way, not lowered out of it while the pin is pulled.
TEST(ArmsPlacement, TheGrenadeArmsStayInViewThroughTheThrow) {
  test::MatchFixture m("scene01a");
  ASSERT_TRUE(m.loaded());
  Static::numGrenade = 3;
  auto* manager = m.world().find("WeaponAnim")->getComponent<WeaponManager>();
  ASSERT_NE(manager, nullptr);
  while (WeaponManager::currentIndexWeapon != kGrenadeSlot) manager->changeWeapon();
  m.seconds(1.0);  // the deploy
  dl::SceneObject* grenade = WeaponManager::currentWeapon.get();
  ASSERT_NE(grenade, nullptr);
  const dl::Screen* screen = m.world().service<dl::Screen>();
  const float minHeight = 0.15f * static_cast<float>(screen->height);
  const int before = Static::numGrenade;
  m.world().sendMessage(*grenade, "ThrowGrenadeStart");
  for (int f = 0; f < 130; ++f) {
    m.frames(1);
    const dl::Rect arms = test::armsOnScreen(m.world(), *grenade);
    EXPECT_GE(arms.height, minHeight) << "frame " << f << " of the throw";
  }
  EXPECT_EQ(Static::numGrenade, before - 1) << "the throw went through";
}

}  // namespace
}  // namespace game
