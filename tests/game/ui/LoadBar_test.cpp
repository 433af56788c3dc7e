// The two timed loading bars on the real panel canvas: the start screen's, which opens the main
// menu, and the panel layer's transition, which runs its action and closes over the next scene.
// Both wait for the host's picture, then hold at 0 for the real wait and the fill's fade, reach
// the first step and then full at loadSpeed seconds each, and only then switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/host/ClientIdeMessage.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// A 1x1 PNG, as the host would send a picture.
constexpr const char* kPicture =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

class LoadBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    sent();
  }
  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }

  template <typename T>
  T* live() {
    auto it = ui().panelDic.find(T::staticType().name);
    if (it == ui().panelDic.end() || !it->second) return nullptr;
    auto* p = dynamic_cast<T*>(it->second.get());
    return p && !p->object().destroyRequested() ? p : nullptr;
  }
  std::vector<std::string> sent() {
    std::vector<std::string> lines;
    std::istringstream in(m.run("host sent"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void answer(int slot, const std::string& picture) {
    ASSERT_EQ(m.run("host reply callImgArr " + std::to_string(slot) + "_QZT_" + picture), "");
  }

  // Steps frame by frame from the host's answer and notes, in seconds after it, when the bar
  // first moves, what it shows at the given times, and when the scene changed.
  struct Trace {
    double firstMove = -1.0;
    double switched = -1.0;
    std::vector<float> at;
  };
  Trace follow(LoadBarPanel& panel, const std::vector<double>& times, const std::string& from) {
    Trace t;
    dl::Ref<LoadBarPanel> ref(&panel);
    std::size_t next = 0;
    const int frames = static_cast<int>((times.back() + 1.0) / test::MatchFixture::kFrame);
    for (int i = 1; i <= frames; ++i) {
      m.frames(1);
      const double now = i * test::MatchFixture::kFrame;
      const float v = ref && ref->slider ? ref->slider->value : 1.0f;
      if (t.firstMove < 0 && v > 0.0f) t.firstMove = now;
      while (next < times.size() && now >= times[next] - 1e-9) {
        t.at.push_back(v);
        ++next;
      }
      if (t.switched < 0 && w().activeSceneName() != from) t.switched = now;
    }
    return t;
  }

  // Held at 0 through the 0.2 s real wait and the 1 s fade of the fill; 0.6 at 2.2 s, full at
  // 3.2 s, and only then the switch. The answer is delivered at the end of a frame and each
  // stage begins on the frame after the last: a few frames of lag, never a head start.
  static void expectTimed(const Trace& t) {
    constexpr double kLag = 4 * test::MatchFixture::kFrame;
    EXPECT_GE(t.firstMove, 1.2);
    EXPECT_LE(t.firstMove, 1.2 + kLag);
    ASSERT_EQ(t.at.size(), 3u);
    EXPECT_FLOAT_EQ(t.at[0], 0.0f);
    EXPECT_NEAR(t.at[1], 0.6f, 0.02f);
    EXPECT_NEAR(t.at[2], 1.0f, 0.01f);
    EXPECT_GE(t.switched, 3.2);
    EXPECT_LE(t.switched, 3.2 + kLag + test::MatchFixture::kFrame);
  }

  test::MatchFixture m{"menu"};
};

TEST_F(LoadBarTest, TransitionWaitsForTheHostThenHoldsFillsAndOnlyThenSwitches) {
  LoadPanel::LoadThroughBar(w(), "yard");
  m.frames(1);
  const std::vector<std::string> asked = sent();
  EXPECT_TRUE(has(asked, "CustomizeImg 2"));
  EXPECT_TRUE(has(asked, "ADShowNative 102"));  // loading begins
  LoadPanel* panel = live<LoadPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->slider, nullptr);
  ASSERT_NE(panel->bgImg, nullptr);
  EXPECT_FLOAT_EQ(panel->loadSpeed, 1.0f);
  // Until the host answers nothing moves, however long it takes.
  m.seconds(2.0);
  EXPECT_EQ(w().activeSceneName(), "menu");
  EXPECT_FALSE(panel->slider->object().activeSelf());
  EXPECT_FLOAT_EQ(panel->slider->value, 0.0f);
  EXPECT_FLOAT_EQ(panel->fillImg->color.a, 0.0f);
  EXPECT_FLOAT_EQ(panel->loadText->color.a, 0.0f);
  EXPECT_EQ(panel->bgImg->color, dl::Color(0, 0, 0, 1));

  answer(2, "");
  const Trace t = follow(*panel, {1.2 - 0.05, 2.2, 3.2}, "menu");
  expectTimed(t);
  EXPECT_EQ(w().activeSceneName(), "yard");
  EXPECT_TRUE(dl::log::contains("没有自定义图片使用默认参数"));
  // It closes over the new scene and is gone.
  m.seconds(1.0);
  EXPECT_EQ(live<LoadPanel>(), nullptr);
  EXPECT_TRUE(has(sent(), "ADShowNative 144"));  // loading ended
}

TEST_F(LoadBarTest, TheBarShowsTheCaptionAndTheFillFadingIn) {
  LoadPanel::LoadThroughBar(w(), "yard");
  m.frames(1);
  LoadPanel* panel = live<LoadPanel>();
  ASSERT_NE(panel, nullptr);
  answer(2, "");
  m.seconds(0.2 + 0.5);
  ASSERT_TRUE(panel->slider->object().activeSelf());
  // Circular ease-out: well past half way at half the fade.
  EXPECT_GT(panel->loadText->color.a, 0.8f);
  EXPECT_LT(panel->loadText->color.a, 1.0f);
  EXPECT_GT(panel->fillImg->color.a, 0.8f);
  EXPECT_EQ(panel->loadText->text, "Loading...");
  m.seconds(0.6);
  EXPECT_FLOAT_EQ(panel->loadText->color.a, 1.0f);
  EXPECT_FLOAT_EQ(panel->fillImg->color.a, 1.0f);
}

TEST_F(LoadBarTest, TheWaitIsRealTimeButTheBarFollowsTheGameClock) {
  LoadPanel::LoadThroughBar(w(), "yard");
  m.frames(1);
  LoadPanel* panel = live<LoadPanel>();
  ASSERT_NE(panel, nullptr);
  answer(2, "");
  w().setTimeScale(0.0);
  m.seconds(2.0);
  EXPECT_TRUE(panel->slider->object().activeSelf()) << "the 0.2 s wait is real time";
  EXPECT_FLOAT_EQ(panel->slider->value, 0.0f);
  EXPECT_FLOAT_EQ(panel->fillImg->color.a, 0.0f);
  EXPECT_EQ(w().activeSceneName(), "menu");
  // Time runs again: the bar goes on from where it stood.
  w().setTimeScale(1.0);
  m.seconds(3.2);
  EXPECT_EQ(w().activeSceneName(), "yard");
}

// What the loading screen shows after the host's answer: the host's picture; without one the
// receiver's default for slot 2 (set in the privacy scene); without that too, the template's own.
struct PictureCase {
  const char* name;
  const char* picture;
  bool keepDefaults;
  const char* sprite;  // empty: the template's own
};

TEST_F(LoadBarTest, TheBackgroundIsTheHostsPictureElseTheDefaultElseTheTemplatesOwn) {
  const PictureCase cases[] = {
      {"the host's picture", kPicture, true, "host/CustomizeImg2"},
      {"no picture: the default", "", true, "UI/Screens/Loading"},
      {"no picture and no default", "", false, ""},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    dl::log::clearTail();
    ASSERT_NE(ClientIdeMessage::Instance, nullptr);
    if (!c.keepDefaults) ClientIdeMessage::Instance->customizeImgArr.clear();
    LoadPanel::LoadThroughBar(w(), "menu");
    m.frames(1);
    LoadPanel* panel = live<LoadPanel>();
    ASSERT_NE(panel, nullptr);
    const std::string own = panel->bgImg->sprite;
    EXPECT_FALSE(own.empty());
    EXPECT_TRUE(panel->bgImg->cover) << "the picture covers any screen shape unstretched";
    answer(2, c.picture);
    m.frames(2);
    EXPECT_EQ(panel->bgImg->color, dl::Color(1.0f));
    EXPECT_EQ(panel->bgImg->sprite, *c.sprite ? std::string(c.sprite) : own);
    EXPECT_EQ(dl::log::contains("未获得加载页面图片"), !*c.sprite);
    EXPECT_EQ(dl::log::contains("callImgArr: slot '2' has no default picture"), !c.keepDefaults);
    m.seconds(4.5);
    EXPECT_EQ(live<LoadPanel>(), nullptr);
  }
}

TEST_F(LoadBarTest, TheActionRunsOnceWhenFullAndTheAdFacadeHearsStartAndEnd) {
  ui().ShowPanel<LoadPanel>();
  int ran = 0;
  ui().GetPanel<LoadPanel>()->GoMain([&] { ++ran; });
  m.frames(1);
  answer(2, "");
  m.seconds(3.1);
  EXPECT_EQ(ran, 0);
  m.seconds(0.2);
  EXPECT_EQ(ran, 1);
  m.seconds(2.0);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(live<LoadPanel>(), nullptr);
  EXPECT_EQ(w().activeSceneName(), "menu");
}

TEST_F(LoadBarTest, ASecondTransitionBeforeTheBarIsFullMakesOneBarToTheLatestTarget) {
  std::vector<std::string> ran;
  ui().ShowPanel<LoadPanel>();
  ui().GetPanel<LoadPanel>()->GoMain([&] { ran.push_back("first"); });
  m.frames(1);
  sent();
  ui().ShowPanel<LoadPanel>();
  ui().GetPanel<LoadPanel>()->GoMain([&] { ran.push_back("second"); });
  m.frames(1);
  EXPECT_FALSE(has(sent(), "CustomizeImg 2")) << "one picture asked for";
  answer(2, "");
  m.seconds(4.0);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(live<LoadPanel>(), nullptr);
}

TEST_F(LoadBarTest, StartScreenIsBlackWithoutAPictureAndOpensTheMenuWhenFull) {
  ASSERT_NE(ClientIdeMessage::Instance, nullptr);
  ClientIdeMessage::Instance->customizeImgArr.clear();  // no default picture either
  m.run("scene yard");
  m.frames(2);
  sent();
  ui().ShowPanel<StartPanel>();
  m.frames(1);
  StartPanel* panel = live<StartPanel>();
  ASSERT_NE(panel, nullptr);
  const std::vector<std::string> asked = sent();
  EXPECT_TRUE(has(asked, "ADShowNative 106"));  // shown: the home placement
  EXPECT_TRUE(has(asked, "ADShowNative 102"));  // first frame: loading begins
  EXPECT_TRUE(has(asked, "CustomizeImg 1"));
  EXPECT_FALSE(panel->slider->object().activeSelf());
  answer(1, "");
  const Trace t = follow(*panel, {1.2 - 0.05, 2.2, 3.2}, "yard");
  expectTimed(t);
  EXPECT_EQ(w().activeSceneName(), "menu");
  EXPECT_TRUE(dl::log::contains("未获得开始页面图片"));
}

TEST_F(LoadBarTest, StartScreenWithoutTheHostsPictureShowsTheDefaultInWhite) {
  ui().ShowPanel<StartPanel>();
  m.frames(1);
  StartPanel* panel = live<StartPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->bgImg->cover) << "the picture covers any screen shape unstretched";
  answer(1, "");
  m.frames(2);
  EXPECT_EQ(panel->bgImg->sprite, "UI/Screens/StartSplash");
  EXPECT_EQ(panel->bgImg->color, dl::Color(1.0f));
  EXPECT_TRUE(dl::log::contains("没有自定义图片使用默认参数"));
  EXPECT_FALSE(dl::log::contains("未获得开始页面图片"));
  EXPECT_FALSE(dl::log::contains("callImgArr: slot '1' has no default picture"));
}

TEST_F(LoadBarTest, StartScreenShowsTheHostsPictureInWhite) {
  ui().ShowPanel<StartPanel>();
  m.frames(1);
  StartPanel* panel = live<StartPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->bgImg->color, dl::Color(0, 0, 0, 1));
  answer(1, kPicture);
  m.frames(2);
  EXPECT_EQ(panel->bgImg->sprite, "host/CustomizeImg1");
  EXPECT_EQ(panel->bgImg->color, dl::Color(1.0f));
  EXPECT_FALSE(dl::log::contains("未获得开始页面图片"));
}

TEST_F(LoadBarTest, ALongerLoadSpeedStretchesBothSteps) {
  ui().ShowPanel<LoadPanel>();
  LoadPanel* panel = ui().GetPanel<LoadPanel>();
  panel->loadSpeed = 2.0f;
  panel->GoMain([] {});
  m.frames(1);
  answer(2, "");
  const Trace t = follow(*panel, {3.2, 5.2 - 0.05}, "menu");
  ASSERT_EQ(t.at.size(), 2u);
  EXPECT_NEAR(t.at[0], 0.6f, 0.02f);
  EXPECT_LT(t.at[1], 1.0f);
}

}  // namespace
}  // namespace game
