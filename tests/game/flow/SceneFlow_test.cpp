// The scene table's entry components on the real assets: the start scene's bar, the
// screen layer's loading scene and the two transit scenes of the panel layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/host/JPrivacyPolicy.h"
#include "game/ui/GamePanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinPanel.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m.loaded()); }
  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }

  // Class names of the panels that are live and not on their way out.
  std::vector<std::string> openPanels() {
    std::vector<std::string> names;
    for (auto& [name, ref] : ui().panelDic)
      if (ref && !ref->object().destroyRequested() && ref->object().activeSelf() && !ref->closing())
        names.push_back(name);
    return names;
  }
  void enter(const std::string& scene) {
    w().loadScene(scene);
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), scene);
  }
  void storeLevelScene(const std::string& scene) {
    auto* prefs = w().service<dl::PrefStore>();
    prefs->setString(std::string(PrefKeys::kLevelSceneName), scene);
    prefs->save();
  }
  void answerLoadingPicture() { ASSERT_EQ(m.run("host reply callImgArr 2_QZT_"), ""); }

  test::MatchFixture m{"scene01a"};
};

struct TransitCase {
  const char* name;
  const char* transit;
  const char* stored;  // "LevelSceneName"
  const char* arrives;
  bool fellBack;
};

TEST_F(SceneFlowTest, TransitScenesClearTheMatchPanelsRunTheBarAndGoOn) {
  const TransitCase cases[] = {
      {"restart re-enters the stored level", "LoadScene", "scene02a", "scene02a", false},
      {"nothing stored yet goes to the menu", "LoadScene", "", "menu", true},
      {"home goes to the menu", "LoadHomeScene", "scene02a", "menu", false},
  };
  for (const TransitCase& c : cases) {
    SCOPED_TRACE(c.name);
    enter("scene01a");
    dl::log::clearTail();
    BrawnManager::Instance().tempLevelId = 4;
    // Left from a paused match: time stands still and the match panels are open.
    ui().ShowPanel<PausePanel>();
    m.frames(2);
    // After the pause panel has stored its own scene.
    storeLevelScene(c.stored);
    ASSERT_EQ(w().time().timeScale, 0.0);
    w().loadScene(c.transit);
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), c.transit);
    EXPECT_EQ(w().time().timeScale, 1.0);
    EXPECT_EQ(openPanels(), std::vector<std::string>{"LoadPanel"});
    answerLoadingPicture();
    m.seconds(3.1);
    EXPECT_EQ(w().activeSceneName(), c.transit);
    m.seconds(0.3);
    EXPECT_EQ(w().activeSceneName(), c.arrives);
    const bool isLoadScene = std::string(c.transit) == "LoadScene";
    EXPECT_EQ(dl::log::contains("关卡:4"), isLoadScene);
    EXPECT_EQ(dl::log::contains("LoadScene: no level scene stored; going to 'menu'"), c.fellBack);
    // The bar closed over the next scene; a map brings its own overlay.
    m.seconds(1.0);
    // The menu opens its hub, a map its overlay; anything else shows no panel.
    const std::string arrives(c.arrives);
    const std::vector<std::string> expected = arrives == "menu"       ? std::vector<std::string>{"MainPanel"}
                                              : arrives == "scene02a" ? std::vector<std::string>{"GamePanel"}
                                                                      : std::vector<std::string>{};
    EXPECT_EQ(openPanels(), expected);
  }
}

TEST_F(SceneFlowTest, TransitWithNoPanelsOpenOnlyShowsTheBar) {
  ui().DropPanel<GamePanel>();
  m.frames(1);
  ASSERT_TRUE(openPanels().empty());
  enter("LoadHomeScene");
  EXPECT_EQ(openPanels(), std::vector<std::string>{"LoadPanel"});
}

TEST_F(SceneFlowTest, LoadingSceneShowsTheRealProgressFromZeroAndSwitches) {
  Static::sceneName = "scene02a";
  w().loadScene("loading");
  m.frames(1);
  ASSERT_EQ(w().activeSceneName(), "loading");
  const dl::SceneObject* label = w().find("Canvas/TextLoading");
  ASSERT_NE(label, nullptr);
  std::vector<std::string> shown;
  // Its first frame shows 0 %.
  m.frames(1);
  std::string last;
  for (int i = 0; i < 30 && w().activeSceneName() == "loading"; ++i) {
    const std::string text = label->getComponent<dl::Text>()->text;
    if (text != last) shown.push_back(text);
    last = text;
    m.frames(1);
  }
  EXPECT_EQ(w().activeSceneName(), "scene02a");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Loading 0%");
  // Never ahead of the engine's progress, truncated: 0.1 and 0.9 show as 10 and 90.
  for (const std::string& s : shown)
    EXPECT_TRUE(s == "Loading 0%" || s == "Loading 10%" || s == "Loading 90%") << s;
}

TEST_F(SceneFlowTest, StartSceneRunsTimeAndShowsTheStartScreen) {
  w().setTimeScale(0.0);
  enter("start");
  EXPECT_EQ(w().time().timeScale, 1.0);
  const std::vector<std::string> open = openPanels();
  EXPECT_NE(std::find(open.begin(), open.end(), "StartPanel"), open.end());
  // Left before the bar is full, the start screen goes with its scene.
  enter("menu");
  const std::vector<std::string> after = openPanels();
  EXPECT_EQ(std::find(after.begin(), after.end(), "StartPanel"), after.end());
}

TEST_F(SceneFlowTest, PrivacySceneHoldsItsPromptAndTheFullTextView) {
  ASSERT_TRUE(w().loadSceneNow("privacy"));
  dl::SceneObject* gate = w().find("PrivacyGate");
  ASSERT_NE(gate, nullptr);
  auto* policy = gate->getComponent<JPrivacyPolicy>();
  auto* details = gate->getComponent<JPPDetails>();
  ASSERT_NE(policy, nullptr);
  ASSERT_NE(details, nullptr);
  ASSERT_NE(policy->view, nullptr);
  ASSERT_NE(details->View, nullptr);
  EXPECT_FALSE(details->View->activeSelf()) << "the full text waits to be asked for";
  // Each button of the prompt reaches the gate by name.
  struct ButtonCase {
    const char* path;
    const char* message;
  };
  for (const ButtonCase& c : {ButtonCase{"Canvas/Prompt/Card/AgreeBtn", "onEnter"},
                              ButtonCase{"Canvas/Prompt/Card/ExitBtn", "onExit"},
                              ButtonCase{"Canvas/Prompt/Card/DetailsBtn", "show"},
                              ButtonCase{"Canvas/Prompt/Details/CloseBtn", "hide"}}) {
    SCOPED_TRACE(c.path);
    dl::SceneObject* b = w().findByPath(c.path, true);
    ASSERT_NE(b, nullptr);
    auto* button = b->getComponent<dl::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->clickMessages.size(), 1u);
    EXPECT_EQ(button->clickMessages[0], c.message);
  }
  // Not agreed yet: the prompt shows; the full text fills from the host's answer.
  policy->showPPScene();
  EXPECT_TRUE(policy->view->activeSelf());
  details->show();
  auto* bridge = w().service<dl::HostBridge>();
  ASSERT_NE(bridge, nullptr);
  bridge->post({"ClientIdeMessage", "callYSVal", "Policy text"});
  bridge->deliver(w());
  EXPECT_TRUE(details->View->activeSelf());
  EXPECT_EQ(dynamic_cast<dl::Text*>(details->contetText)->text, "Policy text");
  // Its first frame opens the start scene at once.
  m.frames(2);
  EXPECT_EQ(w().activeSceneName(), "start");
}

}  // namespace
}  // namespace game
