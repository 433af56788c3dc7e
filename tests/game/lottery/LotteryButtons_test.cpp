// Every button the lottery panels wire plays the button sound once per press, whatever it does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/lottery/DrawPanel.h"
#include "game/lottery/GirdPanel.h"
#include "game/lottery/TurnPanel.h"
#include "game/rewards/GetCoinsPanel.h"
#include "tests/game/lottery/LotteryFixture.h"

namespace game {
namespace {

// Presses each button the wheel, the grid and the lottery panel wire, and checks that the count of
// button sounds rises by exactly one. Each case opens its own panel and returns the button, after
// storing whatever state makes that button visible. All panels are dropped between cases, while
// the store carries over from one case to the next.
class LotteryButtonsTest : public test::LotteryTest {
 protected:
  void storeInt(const std::string& key, int value) {
    prefs().setInt(key, value);
    prefs().save();
  }
};

struct ButtonCase {
  const char* name;
  std::function<dl::Button*(UIManager&)> press;  // opens the panel, returns the button
};

TEST_F(LotteryButtonsTest, EveryWiredButtonPlaysTheButtonSound) {
  // Three draws in stock let the lottery panel offer drawBtn; the later video case sets this to 0
  // to get getCountBtn instead.
  storeInt(std::string(PrefKeys::kMorlandyLotteryDrawCount), 3);
  const ButtonCase cases[] = {
      {"wheel coin spin", [](UIManager& u) { return u.ShowPanel<TurnPanel>()->coinDrawBtn; }},
      {"wheel video", [](UIManager& u) { return u.ShowPanel<TurnPanel>()->adDrawBtn; }},
      {"wheel close", [](UIManager& u) { return u.ShowPanel<TurnPanel>()->closeBtn; }},
      {"grid free", [](UIManager& u) { return u.ShowPanel<GirdPanel>()->freeBtn; }},
      {"grid video",
       [this](UIManager& u) {
         // Two opened boxes leave seven, at which the grid shows the video button. Without them
         // the visibility check below would fail.
         storeInt(PrefKeys::girdBox(0), 1);
         storeInt(PrefKeys::girdBox(1), 1);
         return u.ShowPanel<GirdPanel>()->openBtn;
       }},
      {"grid close", [](UIManager& u) { return u.ShowPanel<GirdPanel>()->closeBtn; }},
      {"lottery draw", [](UIManager& u) { return u.ShowPanel<DrawPanel>()->drawBtn; }},
      {"lottery video",
       [this](UIManager& u) {
         storeInt(std::string(PrefKeys::kMorlandyLotteryDrawCount), 0);
         return u.ShowPanel<DrawPanel>()->getCountBtn;
       }},
      {"lottery close", [](UIManager& u) { return u.ShowPanel<DrawPanel>()->closeBtn; }},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    dl::Button* b = c.press(ui());
    ASSERT_NE(b, nullptr);
    m.frames(2);
    ASSERT_TRUE(b->object().activeInHierarchy());
    // The play log keeps growing across cases, so the test compares with the count just before the
    // press.
    const int before = played("Sounds/Button");
    b->click();
    m.frames(1);
    EXPECT_EQ(played("Sounds/Button"), before + 1);
    m.seconds(6.0);  // a spin or a draw ends; a closed panel is gone
    // Presses can leave a prize tip or the coins offer open as well, so those panels are dropped
    // too and the next case starts clear.
    ui().DropPanel<TurnPanel>();
    ui().DropPanel<GirdPanel>();
    ui().DropPanel<DrawPanel>();
    ui().DropPanel<TipsPanel>();
    ui().DropPanel<GetCoinsPanel>();
    m.frames(1);
  }
}

}  // namespace
}  // namespace game
