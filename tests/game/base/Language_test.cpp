// Language choice from the device, the bilingual text rules, and the push on scene loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/base/LanguageImageComponent.h"
#include "game/base/LanguageManager.h"
#include "game/base/LanguageTextComponent.h"
#include "tests/support/TestSupport.h"

namespace game {
namespace {

struct LocaleCase {
  const char* locale;
  Language expected;
};

// Each test gets its own world and device record. The manager keeps its choice in static members,
// so that choice outlives a test, and each test here starts a manager before it depends on a
// language.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    // The world receives a pointer to the member, so a language written to device later is what a
    // manager started afterwards finds.
    world.provide<dl::DeviceInfo>(&device);
  }
  LanguageManager& startManager(dl::SystemLanguage l) {
    device.language = l;
    return world.createObject("LanguageManager").addComponent<LanguageManager>();
  }
  // With active false the label stays inactive after its texts are set, so enabling never fills it
  // and it shows what a scene load pushes.
  LanguageTextComponent& label(const std::string& zh, const std::string& en, bool active = true) {
    // Built inactive and filled first, as data loading does, so enable sees the texts.
    dl::SceneObject& o = world.createObject("Label");
    o.setActive(false);
    o.addComponent<dl::Text>();
    auto& c = o.addComponent<LanguageTextComponent>();
    c.ChineseText = zh;
    c.EnglishText = en;
    o.setActive(active);
    return c;
  }
  dl::World world;
  dl::DeviceInfo device;
};

TEST_F(LanguageTest, DeviceLanguageMapsChineseVariantsToChinese) {
  const LocaleCase cases[] = {
      {"zh_CN.UTF-8", Language::Chinese}, {"zh_TW.UTF-8", Language::Chinese},
      {"zh-Hant", Language::Chinese},     {"zh_HK", Language::Chinese},
      {"zh", Language::Chinese},          {"ja_JP.UTF-8", Language::English},
      {"en_GB", Language::English},       {"fr_FR", Language::English},
      {"C", Language::English},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    dl::SystemLanguage l = dl::parseLocale(c.locale);
    // A locale that parses to Unknown is turned into English here, so the manager gets a definite
    // language in each row.
    if (l == dl::SystemLanguage::Unknown) l = dl::SystemLanguage::English;
    // A new world per row lets a new manager choose; the static mLanguage then holds this row's
    // result, not the previous one.
    dl::World w;
    dl::DeviceInfo info{l};
    w.provide<dl::DeviceInfo>(&info);
    w.createObject("LanguageManager").addComponent<LanguageManager>();
    EXPECT_EQ(LanguageManager::mLanguage, c.expected);
  }
}

TEST_F(LanguageTest, SecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  startManager(dl::SystemLanguage::ChineseTraditional);
  EXPECT_TRUE(LanguageManager::isLoad);
  dl::SceneObject& second = world.createObject("LanguageManager2");
  second.addComponent<LanguageManager>();
  world.tick(0.02);
  EXPECT_EQ(world.find("LanguageManager2"), nullptr);
  ASSERT_NE(world.find("LanguageManager"), nullptr);
  EXPECT_EQ(world.find("LanguageManager")->scene(), &world.persistentScene());
  EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
}

TEST_F(LanguageTest, ShortChineseCaptionsAreReplacedOnlyOnExactMatch) {
  startManager(dl::SystemLanguage::ChineseSimplified);
  // The whole caption must match: 对 becomes 确定 and 不 becomes 取消, but 不对 contains both and stays as
  // it is, as does 对不起.
  const std::pair<const char*, const char*> cases[] = {
      {"对", "确定"},   {"不", "取消"},       {"加载", "加载中"}, {"戏", "开始"},
      {"附件", "配件"}, {"范围", "开始射击"}, {"不对", "不对"},   {"对不起", "对不起"},
  };
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    auto& c = label(given, "x");
    EXPECT_EQ(c.getComponent<dl::Text>()->text, shown);
  }
}

TEST_F(LanguageTest, StarAndBackslashNBreakLines) {
  startManager(dl::SystemLanguage::English);
  // In the source, \\n is a backslash and the letter n, two characters that become one line break.
  // A backslash before another letter stays, and so does one at the very end, where there is no
  // next character to look at.
  const std::pair<const char*, const char*> cases[] = {
      {"Main*menu", "Main\nmenu"},
      {"Main\\nmenu", "Main\nmenu"},
      {"a\\b", "a\\b"},
      {"**", "\n\n"},
      {"end\\", "end\\"},
      {"", ""},
  };
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    auto& c = label("中", given);
    EXPECT_EQ(c.getComponent<dl::Text>()->text, shown);
  }
}

TEST_F(LanguageTest, SceneLoadPushesToInactiveObjectsAndTemplatePrototypes) {
  dl::test::TempDir dir;
  dir.write(
      "templates/UI/Tip.json",
      R"({"name": "Tip", "components": [{"type": "Text"}, {"type": "LanguageImageComponent", "fields": {"ChineseSprite": "zh.png", "EnglishSprite": "en.png"}}, {"type": "Image"}]})");
  dir.write("scenes/next.json", R"({"objects": []})");
  dl::Resources res(world, dir.path().string());
  world.setSceneSource(&res);
  LanguageManager& m = startManager(dl::SystemLanguage::Chinese);
  // The label goes to the persistent scene so that loading the next scene doesn't destroy it.
  world.dontDestroyOnLoad(label("隐藏", "hidden", false).object());
  dl::SceneObject* proto = res.loadTemplate("UI/Tip");
  ASSERT_TRUE(proto);
  // Drops lines logged by the manager's start, so the line found below comes from the load.
  dl::log::clearTail();
  world.loadScene("next");
  world.tick(0.02);
  EXPECT_TRUE(dl::log::contains("=======================Chinese"));
  EXPECT_EQ(proto->getComponent<dl::Image>()->sprite, "zh.png") << "prototypes are reached too";
  dl::SceneObject* hidden = nullptr;
  for (dl::SceneObject* r : world.persistentScene().roots())
    if (r->name() == "Label") hidden = r;
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->getComponent<dl::Text>()->text, "隐藏");
  (void)m;
}

TEST_F(LanguageTest, EmptyTextsFillAnEmptyString) {
  startManager(dl::SystemLanguage::English);
  auto& c = label("", "");
  // A marker value: without it an empty result could simply be text that was never written.
  c.getComponent<dl::Text>()->text = "stale";
  c.ChangLanguage(Language::English);
  EXPECT_EQ(c.getComponent<dl::Text>()->text, "");
}

}  // namespace
}  // namespace game
