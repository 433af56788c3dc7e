// The HUD's corner map on the first map: it follows the player, stays clear of the overlay's
// buttons, and its saved switch (the M key, the console) holds into the next match.
#include "engine/ui/Minimap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MinimapMarker.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/PrefKeys.h"
#include "game/match/MinimapSetting.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

class MinimapMatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m.loaded()); }

  // Searched for on each call so that it finds the current match's map after nextMatch(). Null
  // means that the HUD has no map.
  dl::Minimap* map() {
    dl::SceneObject* o = m.world().findByPath("Canvas/Minimap");
    return o ? o->getComponent<dl::Minimap>() : nullptr;
  }
  // Press and release each get a frame of their own, so one call is one full key stroke and flips
  // the switch once.
  void tapKey(const char* key) {
    auto* queue = m.world().service<dl::PlatformEventQueue>();
    queue->push(dl::KeyInput{key, true});
    m.frames(1);
    queue->push(dl::KeyInput{key, false});
    m.frames(1);
  }
  // What a fresh process would read: only what was saved.
  int savedOnDisk() {
    const std::string path = m.world().service<dl::PrefStore>()->path();
    // The second store can only read back what was saved if the first one is backed by a file.
    EXPECT_FALSE(path.empty());
    dl::PrefStore other(path);
    // The -1 keeps a key that was not saved apart from a saved 0, which means hidden.
    return other.getInt(std::string(PrefKeys::kShowMinimap), -1);
  }
  void nextMatch() {
    ASSERT_TRUE(m.world().loadSceneNow("scene01a"));
    m.frames(2);
  }

  test::MatchFixture m{"scene01a"};
};

TEST_F(MinimapMatchTest, TheHudMapFollowsThePlayerInAFreeCorner) {
  dl::Minimap* mm = map();
  ASSERT_NE(mm, nullptr);
  EXPECT_TRUE(mm->isShown()) << "shown on a fresh install";
  EXPECT_EQ(mm->currentTarget(), m.world().findWithTag("Player"));
  // The window and the footprints come from drawing, so a frame has to pass before they can be
  // read.
  m.frames(1);
  EXPECT_FALSE(mm->lastWindow().empty());
  EXPECT_GT(mm->footprintCount(), 0) << "the map's walls and houses around the start";

  // Clear of the overlay's buttons on every screen shape the HUD is laid out for.
  auto* ui = m.world().service<dl::UiSystem>();
  auto* screen = m.world().service<dl::Screen>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(screen, nullptr);
  // The settings button waits hidden for its panel; shown, it must be clear of the map too.
  m.world().findByPath("PanelCanvas/GamePanel/Form/settingBtn", true)->setActive(true);
  struct Size {
    int w, h;
  };
  for (const Size s :
       {Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}, Size{1024, 768}, Size{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen->width = s.w;
    screen->height = s.h;
    // Runs a frame at the new size, so that both the map's window and the buttons' layout belong
    // to the same screen.
    m.frames(1);
    const dl::Rect window = mm->lastWindow();
    // Half a pixel of slack on each side lets the window touch the screen's edge despite rounding.
    EXPECT_TRUE(window.x >= -0.5f && window.y >= -0.5f && window.right() <= s.w + 0.5f &&
                window.top() <= s.h + 0.5f)
        << "wholly on screen";
    const dl::UiLayout& layout = ui->currentLayout();
    for (const char* button : {"pauseBtn", "settingBtn", "JumpBtn", "RunBtn", "Attack", "ChangeWeaponBtn"}) {
      const dl::SceneObject* o =
          m.world().findByPath(std::string("PanelCanvas/GamePanel/Form/") + button, true);
      ASSERT_NE(o, nullptr) << button;
      const dl::UiElement* e = layout.find(*o);
      ASSERT_NE(e, nullptr) << button;
      EXPECT_TRUE(window.intersect(e->rect).empty()) << button << " lies under the map";
    }
  }
}

TEST_F(MinimapMatchTest, AnEnemyMarkerShowsUntilItIsSwitchedOff) {
  dl::SceneObject& enemy = m.world().createObject("Enemy");
  // Placed 10 units from the player, who is the map's target, so that the marker falls within the
  // part of the level that the map shows.
  const dl::Vec3 at = m.world().findWithTag("Player")->transform().position() + dl::Vec3(0, 0, 10);
  enemy.transform().setPosition(at);
  dl::MinimapMarker& marker = enemy.addComponent<dl::MinimapMarker>();
  m.frames(1);
  // Exactly one blip: the new marker shows and nothing else on the map adds one, so the empty list
  // below can only come from switching it off.
  ASSERT_EQ(map()->blips().size(), 1u);
  // Turns off the marker alone. The enemy stays in the scene, so its blip must depend on the
  // component and not just on the object.
  marker.setEnabled(false);
  m.frames(1);
  EXPECT_TRUE(map()->blips().empty());
}

TEST_F(MinimapMatchTest, TheKeyHidesTheMapAndTheChoiceOutlivesTheMatch) {
  tapKey("m");
  EXPECT_FALSE(map()->isShown());
  EXPECT_EQ(m.run("minimap"), "off");
  EXPECT_EQ(savedOnDisk(), 0) << "written and saved at once";
  // The switch changes with the key, but the last window is only replaced when the next frame
  // draws.
  m.frames(1);
  EXPECT_TRUE(map()->lastWindow().empty()) << "nothing drawn";

  nextMatch();
  ASSERT_NE(map(), nullptr);
  EXPECT_FALSE(map()->isShown()) << "read when the match starts";

  tapKey("m");
  EXPECT_TRUE(map()->isShown());
  EXPECT_EQ(savedOnDisk(), 1);
  nextMatch();
  EXPECT_TRUE(map()->isShown());
}

TEST_F(MinimapMatchTest, TheConsoleReadsAndFlipsTheSavedSwitch) {
  struct Case {
    const char* line;
    const char* output;
    bool shown;
  };
  // The order matters, as each line starts from the state the one before it left: the toggle turns
  // the map on only because it was off. The two faulty lines follow "on" and must leave it shown
  // and saved as 1.
  const Case cases[] = {
      {"minimap off", "", false},
      {"minimap", "off", false},
      {"minimap toggle", "", true},
      {"minimap 0", "", false},
      {"minimap on", "", true},
      {"minimap maybe", "error: minimap: expected on, off or toggle, got 'maybe'", true},
      {"minimap on off", "error: usage: minimap [on|off|toggle]", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.run(c.line), c.output) << c.line;
    EXPECT_EQ(map()->isShown(), c.shown) << c.line;
    // Checked after failed commands too, so a rejected line must not have written anything
    // different to disk.
    EXPECT_EQ(savedOnDisk(), c.shown ? 1 : 0) << c.line;
  }
  EXPECT_EQ(m.run("pref get ShowMinimap"), "1");
}

TEST_F(MinimapMatchTest, AStoredZeroHidesTheMapFromTheStart) {
  EXPECT_EQ(m.run("pref get ShowMinimap"), "1") << "the catalogue default";
  // Writes the pref directly, past the map's own switch. The running map does not watch the stored
  // value, so the change shows only once the next match reads it.
  m.run("pref set ShowMinimap int 0");
  EXPECT_TRUE(map()->isShown()) << "the running match keeps its map";
  nextMatch();
  EXPECT_FALSE(map()->isShown());
}

}  // namespace
}  // namespace game
