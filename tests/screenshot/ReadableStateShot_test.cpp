// The match's state as a player reads it, in a real window on the first map: the fire button
// dimmed while a gun is drawn, the run button lit while running, the crosshair, the arms clear
// of the overlay on every screen shape, the arms through a grenade throw and the red edge of low
// health.
// A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/economy/PrefKeys.h"
#include "game/match/CNController.h"
#include "game/match/Crosshair.h"
#include "game/match/LowHealthWarning.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/WeaponManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/ArmsOnScreen.h"
#include "tests/support/OverlayParts.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::meanLuminance;

game::WeaponManager* managerOf(World& w) {
  SceneObject* o = w.find("WeaponAnim");
  return o ? o->getComponent<game::WeaponManager>() : nullptr;
}

void drawSlot(test::MatchWindow& g, int slot) {
  game::WeaponManager* manager = managerOf(g.world());
  ASSERT_NE(manager, nullptr);
  for (int i = 0; i < 16 && game::WeaponManager::currentIndexWeapon != slot; ++i) manager->changeWeapon();
  ASSERT_EQ(game::WeaponManager::currentIndexWeapon, slot) << "the weapon is in reach";
}

// Keeps the pictures of a failing test (or of every test while DUSTLINE_KEEP_SHOTS is set).
void keepIf(bool failed, const RgbaImage& p, const std::string& name) {
  if (failed || std::getenv("DUSTLINE_KEEP_SHOTS")) test::keepPicture(p, name);
}

// A rifle, the pistol and the grenade at rest on screens from 4:3 to 21:9, for either hand: the
// arms' box on the screen covers no control of the overlay, no HUD text and not the walking
// stick, and the ammunition still reads.
TEST(ReadableStateShot, TheArmsSitClearOfTheOverlayOnEveryScreenShape) {
  struct Aspect {
    const char* name;
    int width;
  };
  struct Held {
    const char* name;
    int slot;
  };
  test::TempDir data;
  for (const bool leftHanded : {false, true})
    for (const Aspect& a : {Aspect{"4x3", 720}, Aspect{"16x10", 864}, Aspect{"16x9", 960},
                            Aspect{"19.5x9", 1170}, Aspect{"21x9", 1260}}) {
      const std::string shape = std::string(a.name) + (leftHanded ? "_left" : "_right");
      SCOPED_TRACE(shape);
      test::MatchWindow g("arms" + shape, data, "en", a.width, test::kShotHeight);
      if (PrefStore* prefs = g.world().service<PrefStore>()) {
        prefs->setInt(std::string(game::PrefKeys::kControlLeftHanded), leftHanded ? 1 : 0);
        prefs->save();
      }
      if (!g.load("scene01a")) return;
      for (const Held& h : {Held{"Rifle", 2}, Held{"Pistol", 1}, Held{"Grenade", game::kGrenadeSlot}}) {
        SCOPED_TRACE(h.name);
        drawSlot(g, h.slot);
        g.frames(100);  // its draw
        SceneObject* weapon = game::WeaponManager::currentWeapon.get();
        ASSERT_NE(weapon, nullptr);
        const Rect arms = game::test::armsOnScreen(g.world(), *weapon);
        const RgbaImage p = g.shoot("arms" + shape + h.name);
        ASSERT_FALSE(p.empty());
        EXPECT_FALSE(arms.empty());
        EXPECT_GE(arms.width, 0.18f * test::kShotHeight) << "a held gun, not a stamp";
        const auto controls = game::test::overlayControls(g.world());
        EXPECT_GE(controls.size(), 4u);
        for (const game::test::OverlayPart& c : controls)
          EXPECT_FALSE(game::test::overlaps(arms, c.rect)) << c.path;
        for (const game::test::OverlayPart& t : game::test::hudTexts(g.world()))
          EXPECT_FALSE(game::test::overlaps(arms, t.rect)) << t.path;
        EXPECT_FALSE(game::test::overlaps(arms, g.rectOf("Canvas/Move"))) << "the walking stick";
        EXPECT_GT(brightPixels(p, g.rectOf("Canvas/TextAmmo")), 10) << "the ammunition text reads";
        keepIf(HasFailure(), p, "Arms_" + shape + "_" + h.name);
      }
    }
}

game::GamePanel* panelOf() {
  game::UIManager* ui = game::UIManager::Instance();
  return ui ? ui->GetPanel<game::GamePanel>() : nullptr;
}

// Summed colour difference of two pictures over a rectangle, per pixel.
float meanDifference(const RgbaImage& a, const RgbaImage& b, const Rect& r) {
  double sum = 0.0;
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x)
      if (x >= 0 && y >= 0 && x < a.width && y < a.height && x < b.width && y < b.height) {
        sum += test::difference(a.at(x, y), b.at(x, y));
        ++n;
      }
  return n ? static_cast<float>(sum / n) : 0.0f;
}

// Redness of a rectangle: red over the mean of green and blue.
float redness(const RgbaImage& p, const Rect& r) {
  double red = 0.0, rest = 0.0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
      const Color c = p.at(x, y);
      red += c.r;
      rest += 0.5 * (c.g + c.b);
    }
  return static_cast<float>(red - rest) / std::max(1.0f, r.width * r.height);
}

// The buttons, the crosshair and the low-health edge on one match, state after state.
TEST(ReadableStateShot, TheButtonsTheCrosshairAndTheLowHealthEdgeShowTheState) {
  test::TempDir data;
  test::MatchWindow g("state", data);
  if (!g.load("scene01a")) return;
  game::GamePanel* panel = panelOf();
  ASSERT_NE(panel, nullptr);
  const Rect attack = g.rectOf("PanelCanvas/GamePanel/Form/Attack");
  const Rect run = g.rectOf("PanelCanvas/GamePanel/Form/RunBtn");
  const RgbaImage start = g.shoot("start");
  ASSERT_FALSE(start.empty());

  // The crosshair: green bars round a clear gap, each with a dark rim, a bar's length from the
  // centre at the HUD's scale.
  {
    SceneObject* cross = g.world().find("Canvas/CrossHair");
    ASSERT_NE(cross, nullptr);
    const game::Crosshair* c = cross->getComponent<game::Crosshair>();
    ASSERT_NE(c, nullptr);
    const float unit = static_cast<float>(test::kShotHeight) / 720.0f;
    const int cx = test::kShotWidth / 2, cy = test::kShotHeight / 2;
    const int along = static_cast<int>((c->gap + c->length * 0.5f) * unit);
    for (const Vec2 dir : {Vec2(0, 1), Vec2(0, -1), Vec2(-1, 0), Vec2(1, 0)}) {
      SCOPED_TRACE(testing::Message() << "bar towards " << dir.x << "," << dir.y);
      const int bx = cx + static_cast<int>(dir.x) * along, by = cy + static_cast<int>(dir.y) * along;
      const Color bar = start.at(bx, by);
      EXPECT_GT(bar.g, 0.8f) << "the bar is the aim colour";
      EXPECT_LT(bar.r, 0.3f);
      // Across the bar on each side, within a few pixels: the dark outline.
      for (const int side : {-1, 1}) {
        float darkest = 1.0f;
        for (int k = 1; k <= 4; ++k)
          darkest = std::min(darkest, test::luminance(start.at(bx + side * k * static_cast<int>(dir.y),
                                                               by + side * k * static_cast<int>(dir.x))));
        EXPECT_LT(darkest, 0.25f) << "a dark outline on side " << side;
      }
    }
    const Color centre = start.at(cx, cy);
    EXPECT_FALSE(centre.g > 0.8f && centre.r < 0.3f) << "the gap shows the scene";
    EXPECT_GE(c->length * unit, 9.0f) << "a bar long enough to see";
    keepIf(HasFailure(), start, "Crosshair");
  }

  // A rifle being drawn: the fire button is dimmed, and lit again once the rifle is up.
  {
    drawSlot(g, 2);
    g.frames(10);
    ASSERT_TRUE(panel->fireDimmed());
    const RgbaImage drawing = g.shoot("drawing");
    g.frames(100);
    ASSERT_FALSE(panel->fireDimmed());
    const RgbaImage ready = g.shoot("ready");
    // The button's own colour just inside its edge, clear of the label.
    const int x = static_cast<int>(attack.x + 10), y = static_cast<int>(attack.center().y);
    const Color dim = drawing.at(x, y), lit = ready.at(x, y);
    EXPECT_LT(test::luminance(dim), test::luminance(lit) - 0.05f) << "darker while drawing";
    EXPECT_LT(dim.r - dim.g, (lit.r - lit.g) * 0.7f) << "and greyer";
    EXPECT_GT(lit.r, lit.g + 0.2f) << "the red fire button when ready";
    keepIf(HasFailure(), drawing, "FireDimmedDuringDraw");
    keepIf(HasFailure(), ready, "FireReady");
  }

  // Running: the run button takes its bright colour and its ring.
  {
    const RgbaImage off = g.shoot("runoff");
    panel->RunTap();
    g.frames(3);
    const RgbaImage on = g.shoot("runon");
    panel->RunTap();
    const Color wasOff = off.at(static_cast<int>(run.x + 12), static_cast<int>(run.center().y));
    const Color isOn = on.at(static_cast<int>(run.x + 12), static_cast<int>(run.center().y));
    EXPECT_GT(test::luminance(isOn), test::luminance(wasOff) + 0.15f) << "lit while running";
    // Just left of the button, where the ring (5 canvas units wider each side) is drawn.
    const float ringWidth = 5.0f * static_cast<float>(test::kShotHeight) / 720.0f;
    const Rect ring{run.x - ringWidth, run.center().y - 6.0f, ringWidth, 12.0f};
    EXPECT_GT(brightPixels(on, ring), brightPixels(off, ring) + 5) << "the ring round the button";
    keepIf(HasFailure(), on, "RunOn");
  }

  // Low health: the screen's edge turns red, the middle stays clear.
  {
    game::CNController* player = game::CNController::ins.get();
    ASSERT_NE(player, nullptr);
    const RgbaImage healthy = g.shoot("healthy");
    player->PlayerDamage(player->hp - 100);
    g.frames(2);
    const auto* warning = g.world().find("Canvas/LowHealth")->getComponent<game::LowHealthWarning>();
    ASSERT_TRUE(warning->warning());
    // The next beat, past the hurt flash.
    const int beats = warning->beats();
    for (int i = 0; i < 120 && warning->beats() == beats; ++i) g.frames(1);
    const RgbaImage low = g.shoot("lowhealth");
    const Rect leftEdge{0.0f, test::kShotHeight * 0.4f, 24.0f, test::kShotHeight * 0.2f};
    const Rect middle{test::kShotWidth * 0.45f, test::kShotHeight * 0.6f, test::kShotWidth * 0.1f, 20.0f};
    EXPECT_GT(redness(low, leftEdge), redness(healthy, leftEdge) + 0.1f) << "a red edge";
    EXPECT_LT(meanDifference(healthy, low, middle), 0.1f) << "the middle of the view stays clear";
    keepIf(HasFailure(), low, "LowHealthEdge");
  }
}

// The grenade's arms through a throw: held in view while the pin is pulled and while the arm
// swings, seen against the same frame with the arms hidden.
TEST(ReadableStateShot, TheArmsShowThroughAGrenadeThrow) {
  test::TempDir data;
  test::MatchWindow g("grenade", data);
  if (!g.load("scene01a")) return;
  drawSlot(g, game::kGrenadeSlot);
  g.frames(60);  // the deploy
  SceneObject* grenade = game::WeaponManager::currentWeapon.get();
  ASSERT_NE(grenade, nullptr);
  std::vector<MeshRenderer*> parts;
  grenade->getComponentsInChildren<MeshRenderer>(parts);
  g.world().sendMessage(*grenade, "ThrowGrenadeStart");
  struct Moment {
    const char* name;
    int frame;  // since the press
  };
  int at = 0;
  for (const Moment& m : {Moment{"GrenadePin", 60}, Moment{"GrenadeSwing", 92}}) {
    SCOPED_TRACE(m.name);
    g.frames(m.frame - at);
    at = m.frame;
    const Rect arms = game::test::armsOnScreen(g.world(), *grenade);
    ASSERT_FALSE(arms.empty()) << "the arms are on the screen";
    const RgbaImage with = g.shoot(std::string(m.name) + "_with");
    // The same frame without the arms: the held scene does not move while time is stopped.
    const double scale = g.world().time().timeScale;
    g.world().setTimeScale(0.0f);
    for (MeshRenderer* r : parts) r->setEnabled(false);
    const RgbaImage without = g.shoot(std::string(m.name) + "_without");
    for (MeshRenderer* r : parts) r->setEnabled(true);
    g.world().setTimeScale(scale);
    EXPECT_GT(meanDifference(with, without, arms), 0.15f) << "the arms are drawn";
    keepIf(HasFailure(), with, m.name);
  }
}

}  // namespace
}  // namespace dl
