// The privacy prompt the host can ask for on the first scene, in a real window in English and
// in Chinese: the card centred and whole with its title, body and three buttons inked, and the
// full text the host sends shown in its scroll view. The scene normally moves on at its first
// frame, so the test holds its gate still and opens the prompt as the host's call would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/host/JPrivacyPolicy.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
constexpr int kWidth = test::kShotWidth;
const std::string kCard = "Canvas/Prompt/Card";

struct PromptShots {
  RgbaImage prompt, details;
  Rect card, title, body;
  std::vector<Rect> buttons;
  Rect detailsText;
};

using test::inside;

PromptShots takeShots(const std::string& lang, const test::TempDir& data) {
  PromptShots s;
  test::MatchWindow g("privacy_" + lang, data, lang);
  if (!g.ok() || !g.world().loadSceneNow("privacy")) return s;
  SceneObject* gate = g.world().find("PrivacyGate");
  if (!gate) return s;
  auto* policy = gate->getComponent<game::JPrivacyPolicy>();
  auto* details = gate->getComponent<game::JPPDetails>();
  if (!policy || !details) return s;
  policy->setEnabled(false);  // no jump to the start scene
  policy->showPPScene();
  g.frames(30);
  s.prompt = g.shoot("prompt_" + lang);
  s.card = g.rectOf(kCard);
  s.title = g.rectOf(kCard + "/Title");
  s.body = g.rectOf(kCard + "/Body");
  for (const char* b : {"DetailsBtn", "ExitBtn", "AgreeBtn"})
    s.buttons.push_back(g.rectOf(kCard + "/" + b + "/Label"));

  // The desktop host answers the full text from its folder, as a host app would from its own.
  const std::filesystem::path hostDir = data.path() / ("privacy_" + lang) / "host";
  std::filesystem::create_directories(hostDir);
  std::ofstream(hostDir / "privacy.txt") << "Dustline keeps your progress and settings on this device only.";
  details->show();
  g.frames(30);
  s.details = g.shoot("details_" + lang);
  s.detailsText = g.rectOf("Canvas/Prompt/Details/Scroll");
  return s;
}

void check(const PromptShots& s) {
  ASSERT_FALSE(s.prompt.empty());
  EXPECT_TRUE(inside(s.card));
  EXPECT_NEAR(s.card.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_GT(brightPixels(s.prompt, s.title, 0.6f), 60);
  EXPECT_GT(brightPixels(s.prompt, s.body, 0.6f), 100);
  for (const Rect& b : s.buttons) {
    EXPECT_TRUE(inside(b));
    EXPECT_GT(brightPixels(s.prompt, b, 0.8f), 20);
  }
  ASSERT_FALSE(s.details.empty());
  EXPECT_GT(brightPixels(s.details, s.detailsText, 0.6f), 60) << "the host's text is shown";
}

TEST(PrivacyPromptShot, ThePromptAndItsFullTextInBothLanguages) {
  test::TempDir data;
  const PromptShots en = takeShots("en", data);
  const PromptShots zh = takeShots("zh", data);
  {
    SCOPED_TRACE("en");
    check(en);
  }
  {
    SCOPED_TRACE("zh");
    check(zh);
  }
  EXPECT_NE(inkPattern(en.prompt, en.title, 16, 4, 0.6f), inkPattern(zh.prompt, zh.title, 16, 4, 0.6f));
  EXPECT_NE(inkPattern(en.prompt, en.body, 16, 4, 0.6f), inkPattern(zh.prompt, zh.body, 16, 4, 0.6f));
  if (HasFailure()) {
    for (const PromptShots* s : {&en, &zh}) {
      const std::string l = s == &en ? "_en" : "_zh";
      test::keepPicture(s->prompt, "privacy_prompt" + l);
      test::keepPicture(s->details, "privacy_details" + l);
    }
  }
}

}  // namespace
}  // namespace dl
