// The native-ad views built from their templates: what they draw from host data, what they
// report back, and host data that must not hurt them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPictures.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/host/ADCanvasIconInfo.h"
#include "game/host/ADCanvasInfo.h"
#include "game/host/AdShowNotBtnView.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestSupport.h"

namespace game {
namespace {

using Sent = dl::test::RecordingHost::Sent;

using dl::test::RecordingHost;

using dl::UiPictures;

// Builds a reply with a single ad. The extra text is pasted in raw behind creativeType, inside the
// ad's own braces, so it has to begin with a comma: ad(200, 1, "p", R"(, "desc": "D")") ends in
// "creativeType": 1, "desc": "D"}]}. Settings such as "config" and "icon" belong beside adList, so
// the tests that need them write out the whole reply.
std::string ad(int code, int creativeType, const std::string& id = "ad-1", const std::string& extra = "") {
  return R"({"code": )" + std::to_string(code) + R"(, "adList": [{"adId": ")" + id +
         R"(", "title": "T", "creativeType": )" + std::to_string(creativeType) + extra + "}]}";
}

// Some log lines end in a decoder's own words; those are matched by their start.
bool logHasLineStarting(const std::string& start) {
  // Searching backwards from position 0 can match only at the very start of the line, which makes
  // this a prefix test.
  for (const std::string& line : dl::log::tail(4000))
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// A test builds a view from its template, posts a host message through the bridge and lets one
// frame run. It then looks at the view's fields, at the log, and at host.sent, which holds what
// went back to the host.
class NativeViewTest : public ::testing::Test {
 protected:
  // Types are registered before a template or component needs them. The language is a static value
  // that several tests change, so it is set here as well as put back in TearDown.
  void SetUp() override {
    registerGameTypes();
    dl::log::clearTail();
    LanguageManager::mLanguage = Language::English;
    world.provide<dl::Screen>(&screen);
    world.provide<dl::PlatformEventQueue>(&queue);
    world.provide<dl::PictureRegistry>(&pictures);
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    world.createObject("ClientIdeMessage").addComponent<ClientIdeMessage>();
    host.sent.clear();
  }
  // The bridge pointer and the language both outlive the fixture. Left alone, the first would
  // point at a destroyed member and the second would change the labels that later tests expect.
  void TearDown() override {
    ClientIdeSystem::UseBridge(nullptr);
    LanguageManager::mLanguage = Language::English;
  }

  // Returns either view through the base type, so one loop can run the same checks on both. The
  // view is not destroyed here: a test that builds several one after another has to destroy each
  // itself, or the old one would still be there when the next reply arrives.
  NativeAdView& view(bool icon) {
    dl::SceneObject* o = res.instantiate(icon ? "UI/ADCanvasIconInfo" : "UI/ADCanvasInfo");
    EXPECT_NE(o, nullptr);
    if (icon) return *o->getComponent<ADCanvasIconInfo>();
    return *o->getComponent<ADCanvasInfo>();
  }
  // Posting only queues the message for the world's next frame, so the frame is run here and the
  // caller can check the result at once.
  void reply(const std::string& method, const std::string& arg = "") {
    bridge.post({"ClientIdeMessage", method, arg});
    frame();
  }
  void frame() {
    world.tick(0.02);
    // The queue is emptied after each frame, so a press or release pushed by tap() is seen by one
    // frame only.
    queue.clear();
  }
  // Layout runs first because the rectangle is read straight afterwards and must be current. The
  // press and the release hit the same centre point but come in two separate frames. For a
  // rectangle at x = 100 that is 40 wide, the centre is x = 120.
  void tap(dl::Component& c) {
    ui.layout();
    const dl::Rect r = c.getComponent<dl::RectTransform>()->rect();
    const dl::Vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    queue.push(dl::PointerInput{0, dl::PointerPhase::Began, at});
    frame();
    queue.push(dl::PointerInput{0, dl::PointerPhase::Ended, at});
    frame();
  }
  std::string writePng(const std::string& name, int w, int h) {
    dl::RgbaImage img;
    img.width = w;
    img.height = h;
    // Four bytes for each pixel, all 200. The cast comes first so that the product is computed as
    // size_t and not as int.
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
    std::string path = dir.file(name);
    EXPECT_TRUE(dl::savePng(img, path));
    return path;
  }

  dl::test::TempDir dir;
  dl::Screen screen;
  dl::PlatformEventQueue queue;
  dl::World world;
  // Templates come from the project's real asset directory, so a broken template fails these
  // tests. The temporary directory above holds only the pictures that a test writes.
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
  dl::UiSystem ui{world};
  dl::EventSystem events{world, ui};
  UiPictures pictures{ui};
  dl::HostBridge bridge{world};
  RecordingHost host;
};

// One reply and what it should lead to. A null log means that no line is looked for.
struct LayoutCase {
  const char* name;
  std::string data;
  int layout;  // 0: nothing drawn
  const char* log;
};

TEST_F(NativeViewTest, DrawsOnlyCode200AndPicksTheLayoutByCreativeType) {
  // The code is judged before the layout: a 404 with a valid type still draws nothing, and a
  // missing code reads as 0. With code 200, an empty list and a type outside 1 to 4 each have
  // their own log line.
  const LayoutCase cases[] = {
      {"large image", ad(200, 1), NativeAdView::kLargeImage, nullptr},
      {"small image", ad(200, 2), NativeAdView::kSmallImage, nullptr},
      {"three images", ad(200, 3), NativeAdView::kThreeImages, nullptr},
      {"video frame", ad(200, 4), NativeAdView::kVideo, nullptr},
      {"a failed load", ad(404, 1), 0, "native ad: code 404, nothing drawn"},
      {"no code at all", R"({"adList": [{"adId": "x", "creativeType": 1}]})", 0,
       "native ad: code 0, nothing drawn"},
      {"a type without a layout", ad(200, 9, "odd"), 0, "native ad odd: creativeType 9 has no layout"},
      {"no ads", R"({"code": 200, "adList": []})", 0, "native ad: the data holds no ad"},
  };
  for (const bool icon : {false, true}) {
    for (const LayoutCase& c : cases) {
      SCOPED_TRACE(std::string(icon ? "icon view, " : "view, ") + c.name);
      dl::log::clearTail();
      // A new view for each case, so the layout left by an earlier reply cannot pass for the
      // result of this one.
      NativeAdView& v = view(icon);
      host.sent.clear();
      reply(icon ? "callIconNaviteData" : "callNaviteData", c.data);
      EXPECT_EQ(v.shown(), c.layout != 0);
      EXPECT_EQ(v.drawnLayout(), c.layout);
      // The order matters: the check below takes group g to belong to layout g + 1, so the layout
      // constants must run from 1 to 4 in this same order. For kVideo only groups[3] may be
      // active.
      dl::SceneObject* groups[] = {v.largeGroup, v.smallGroup, v.threeGroup, v.videoGroup};
      if (c.layout) {
        for (int g = 0; g < 4; ++g) EXPECT_EQ(groups[g]->activeSelf(), g + 1 == c.layout) << "group " << g;
      }
      // A drawn ad reports its show exactly once, and a refused one sends nothing at all.
      const Sent shown{{std::string(icon ? "icon_" : "") + "reportAdShow", "ad-1"}};
      EXPECT_EQ(host.sent, c.layout ? shown : Sent{});
      if (c.log) {
        EXPECT_TRUE(dl::log::contains(c.log));
      }
      // The view is destroyed and a frame is run, so that the next reply meets only the view built
      // for it.
      world.destroy(v.object());
      frame();
    }
  }
}

TEST_F(NativeViewTest, ReportsCarryTheAdIdAndTheIconViewPutsIconInFront) {
  for (const bool icon : {false, true}) {
    SCOPED_TRACE(icon ? "icon view" : "view");
    const std::string p = icon ? "icon_" : "";
    NativeAdView& v = view(icon);
    reply(icon ? "callIconNaviteData" : "callNaviteData", ad(200, 1, "A-77"));
    v.adButton->click();
    v.downloadButton->click();
    v.closeButton->click();
    EXPECT_FALSE(v.shown());
    v.adButton->click();  // a hidden ad takes no clicks
    // The list is exact. The download button sends startDownload without a reportAdClick beside
    // it, and the click after closing adds no entry.
    EXPECT_EQ(host.sent, (Sent{{p + "reportAdShow", "A-77"},
                               {p + "reportAdClick", "A-77"},
                               {p + "startDownload", "A-77"},
                               {p + "reportAdclose", "A-77"}}));
    host.sent.clear();
    world.destroy(v.object());
    frame();
  }
}

TEST_F(NativeViewTest, PointersReachTheCloseButtonOverTheAdAndTheAdBelowIt) {
  NativeAdView& v = view(false);
  reply("callNaviteData", ad(200, 2, "tap"));
  host.sent.clear();
  tap(*v.titleText);  // a label passes its click to the ad's body
  tap(*v.closeButton);
  // One entry for each tap. If the tap on the close button also went through to the ad beneath it,
  // a second reportAdClick would show up here.
  EXPECT_EQ(host.sent, (Sent{{"reportAdClick", "tap"}, {"reportAdclose", "tap"}}));
  EXPECT_FALSE(v.shown());
}

TEST_F(NativeViewTest, TheHostHidesAndShowsWithoutAnyCloseReport) {
  NativeAdView& main = view(false);
  // The cast is valid because view(true) fetched a component of exactly this type.
  auto& icon = static_cast<ADCanvasIconInfo&>(view(true));
  reply("IconSetActive", "true");
  EXPECT_FALSE(icon.shown()) << "nothing drawn yet, nothing to show";
  reply("callNaviteData", ad(200, 1, "m"));
  reply("callIconNaviteData", ad(200, 2, "i"));
  // Drawing the two ads has just reported two shows. They are dropped, so the list at the end
  // covers only hiding and showing.
  host.sent.clear();
  reply("hideNavite");
  // Only "true" shows the icon ad. Another word such as "yes" hides it, as the check on the icon
  // two lines down proves.
  reply("IconSetActive", "yes");
  EXPECT_FALSE(main.shown());
  EXPECT_FALSE(icon.shown());
  reply("IconSetActive", "true");
  reply("IconSetActive", "true");  // already up: not a second show
  EXPECT_TRUE(icon.shown());
  reply("hideIconNavite");
  EXPECT_FALSE(icon.shown());
  // The single entry comes from the first "true" after "yes". The second "true" finds the ad
  // already up, and none of the hides sends a reportAdclose.
  EXPECT_EQ(host.sent, (Sent{{"icon_reportAdShow", "i"}}));
}

struct MissingCase {
  const char* reply;
  std::string arg;
  const char* log;
};

TEST_F(NativeViewTest, RepliesWithoutTheirViewOrWithBadDataSayWhy) {
  // No view exists in this test. The first five rows are well-formed and fail only for that
  // reason; the last two carry an array instead of an object and a text cut off before its closing
  // brace. Mind the wording: callIconNaviteData logs the same missing-view line as the plain view,
  // while hideIconNavite and IconSetActive log the one that names ICON.
  const MissingCase cases[] = {
      {"callNaviteData", ad(200, 1), "请添加广告预制体"},
      {"callIconNaviteData", ad(200, 1), "请添加广告预制体"},
      {"hideNavite", "", "请添加广告预制体"},
      {"hideIconNavite", "", "请添加ICON广告预制体"},
      {"IconSetActive", "true", "请添加ICON广告预制体"},
      {"callNaviteData", "[1, 2]", "原生加载失败"},
      {"callIconNaviteData", "{\"code\": 200", "原生ICON加载失败"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.reply);
    dl::log::clearTail();
    reply(c.reply, c.arg);
    EXPECT_TRUE(dl::log::contains(c.log));
  }
  // The list is not emptied between the cases, so this covers all of them together.
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(NativeViewTest, PicturesAreReadFromLocalFilesOnly) {
  const std::string png = writePng("wide.png", 8, 4);
  // The stream is a temporary that is closed at the end of the statement, so the file is complete
  // on disk before a reply names it.
  std::ofstream(dir.file("junk.png")) << "not a picture";
  std::filesystem::create_directories(dir.path() / "folder");
  struct Case {
    const char* name;
    std::string address;
    bool drawn;
    const char* log;
  };
  const Case cases[] = {
      {"a local file", png, true, nullptr},
      {"a file address", "file://" + png, true, nullptr},
      {"a web address", "https://ads.example/p.png", false, "is a web address"},
      {"inline base64", "data:image/png;base64,iVBORw0KGgo=", false, "is inline data"},
      {"a missing file", dir.file("gone.png"), false, "is not a readable file"},
      {"a folder", dir.file("folder"), false, "is not a readable file"},
      {"a device that never ends", "/dev/zero", false, "is not a readable file"},
      {"a file that is no picture", dir.file("junk.png"), false, "is not a PNG or JPEG"},
  };
  // All cases share one view and the two good addresses come first. The bad ones therefore also
  // prove that the picture from the reply before is cleared and not left standing.
  NativeAdView& v = view(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dl::log::clearTail();
    // The same address serves as large image and as icon, so both slots are checked with one
    // reply. The logo address is left empty each time.
    reply("callNaviteData",
          ad(200, 1, "p",
             R"(, "imgUrlList": [")" + c.address + R"("], "icon": ")" + c.address + R"(", "logoUrl": "")"));
    ASSERT_TRUE(v.shown()) << "a bad picture never keeps the ad from showing";
    EXPECT_EQ(v.largeImage->sprite, c.drawn ? "host/native/large" : "");
    EXPECT_EQ(v.iconImage->sprite, c.drawn ? "host/native/icon" : "");
    // A drawn picture gets a tint of 1, which leaves its colours as they are; an empty slot falls
    // back to the view's emptyColor.
    EXPECT_EQ(v.largeImage->color, c.drawn ? dl::Color(1.0f) : v.emptyColor) << "pictures show untinted";
    EXPECT_EQ(v.logoImage->sprite, "");
    EXPECT_FALSE(v.logoImage->object().activeSelf()) << "no logo, no box for it";
    if (c.drawn) {
      // The sprite is only a name. Looking the picture up and comparing its size with the 8 by 4
      // file shows that the file's content really was loaded under that name.
      const dl::Picture* p = ui.pictures().find("host/native/large");
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->width, 8);
      EXPECT_EQ(p->height, 4);
    }
    if (c.log) {
      EXPECT_TRUE(logHasLineStarting("native ad: picture '" + c.address + "' " + c.log));
    }
  }
}

TEST_F(NativeViewTest, EachLayoutTakesItsPicturesFromTheList) {
  // The two files differ in size so that a picture can be recognised by its width: 2 means a.png
  // and 3 means b.png.
  const std::string a = writePng("a.png", 2, 2), b = writePng("b.png", 3, 3);
  NativeAdView& v = view(false);
  reply("callNaviteData", ad(200, 3, "three", R"(, "imgUrlList": [")" + a + R"(", ")" + b + R"("])"));
  EXPECT_EQ(v.threeImages[0]->getComponent<dl::Image>()->sprite, "host/native/three0");
  EXPECT_EQ(v.threeImages[1]->getComponent<dl::Image>()->sprite, "host/native/three1");
  EXPECT_EQ(v.threeImages[2]->getComponent<dl::Image>()->sprite, "") << "only two pictures came";
  reply("callNaviteData",
        ad(200, 4, "video", R"(, "imgUrlList": [")" + b + R"("], "videoUrlList": ["v.mp4"])"));
  EXPECT_EQ(v.videoImage->sprite, "host/native/video") << "the video's frame is its cover picture";
  // Width 3 is b.png, so the frame came from imgUrlList and not from the video address.
  EXPECT_EQ(ui.pictures().find("host/native/video")->width, 3);
}

TEST_F(NativeViewTest, TextsAreFilledAndHostSizedOnesAreCut) {
  NativeAdView& v = view(false);
  std::string longTitle;
  // The character takes three bytes in UTF-8, so the title is 15000 bytes long.
  for (int i = 0; i < 5000; ++i) longTitle += "字";
  LanguageManager::mLanguage = Language::Chinese;
  reply("callNaviteData", R"({"code": 200, "adList": [{"adId": "t", "creativeType": 1, "title": ")" +
                              longTitle + R"(", "desc": "Fast cars", "source": "Maker"}]})");
  // The limit counts the bytes of text kept, and the ellipsis adds three more. What remains
  // without it must divide by three, or the cut would have split a character.
  EXPECT_LE(v.titleText->text.size(), NativeAdView::kMaxTextBytes + 3);
  EXPECT_EQ(v.titleText->text.substr(v.titleText->text.size() - 3), "…");
  EXPECT_EQ(v.titleText->text.substr(0, 3), "字");
  EXPECT_EQ((v.titleText->text.size() - 3) % 3, 0u) << "cut between characters";
  EXPECT_EQ(v.descText->text, "Fast cars");
  EXPECT_EQ(v.sourceText->text, "Maker");
  EXPECT_EQ(v.clickBtnText->text, "立即下载");
  // The button's word is chosen when a reply is drawn, so the language is switched before the next
  // reply. Without clickBtnTxt the word follows the language; with it, the host's own word wins.
  LanguageManager::mLanguage = Language::English;
  reply("callNaviteData", ad(200, 1, "t"));
  EXPECT_EQ(v.clickBtnText->text, "Download");
  reply("callNaviteData", ad(200, 1, "t", R"(, "clickBtnTxt": "Install")"));
  EXPECT_EQ(v.clickBtnText->text, "Install");

  host.sent.clear();
  // An id of 5000 bytes makes the view refuse the whole reply: the earlier ad stays as the drawn
  // one, and no show is reported for the new one.
  reply("callNaviteData", ad(200, 2, std::string(5000, 'x')));
  EXPECT_EQ(v.drawnAd()->adId, "t") << "an id no host would send is refused";
  EXPECT_TRUE(host.sent.empty());
}

// One config, pasted into the reply as JSON, and where the button must then stand.
struct CloseCase {
  const char* name;
  const char* config;
  dl::Vec2 anchor;
  dl::Vec2 size;
  dl::Vec2 position;
};

TEST_F(NativeViewTest, CloseButtonIsPlacedByTheConfig) {
  NativeAdView& v = view(false);
  auto* rt = v.closeButton->getComponent<dl::RectTransform>();
  // Copied before the first reply, because replies move and resize the button. These are the
  // template's own values, which the rows without usable numbers must bring back.
  const dl::Vec2 homeSize = rt->sizeDelta, homePos = rt->anchoredPosition;
  // Width and height count only as a pair. The offset's y points down while the layout's points
  // up, so closePosY 20 becomes -20. Sizes stop at 400 and offsets at 2000 either way: a closePosY
  // of -99999999 turns positive and is cut to 2000. All rows run on the same view, so the last one
  // has to undo the 400 by 400 of the row before it.
  const CloseCase cases[] = {
      {"all zero keeps the layout's place", "{}", dl::Vec2(1.0f), homeSize, homePos},
      {"a size", R"({"closeBtnWidth": 50, "closeBtnHeight": 40})", dl::Vec2(1.0f), {50, 40}, homePos},
      {"half a size is none", R"({"closeBtnWidth": 50})", dl::Vec2(1.0f), homeSize, homePos},
      {"an offset from the top-right corner, y down",
       R"({"closePosX": -30, "closePosY": 20})",
       dl::Vec2(1.0f),
       homeSize,
       {-30, -20}},
      {"wild numbers stay near the screen",
       R"({"closePosX": 99999999, "closePosY": -99999999,
         "closeBtnWidth": 99999, "closeBtnHeight": 99999})",
       dl::Vec2(1.0f),
       {400, 400},
       {2000, 2000}},
      {"back to zero restores the layout's place", R"({"closeBtnWidth": 0})", dl::Vec2(1.0f), homeSize,
       homePos},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    reply("callNaviteData", R"({"code": 200, "adList": [{"adId": "c", "creativeType": 1}], "config": )" +
                                std::string(c.config) + "}");
    EXPECT_EQ(rt->anchorMin, c.anchor);
    EXPECT_EQ(rt->sizeDelta, c.size);
    EXPECT_EQ(rt->anchoredPosition, c.position);
  }
}

TEST_F(NativeViewTest, ConfigSwitchesTheBackgroundCloseTheCloseWordAndTheTestMark) {
  NativeAdView& v = view(false);
  reply("callNaviteData", R"({"code": 200, "adList": [{"adId": "bg", "creativeType": 1}],
                              "config": {"closeBgBtn": true, "isTextBtn": true, "isTest": true}})");
  EXPECT_TRUE(v.closeBgButton->object().activeSelf());
  EXPECT_TRUE(v.testMark->activeSelf());
  EXPECT_EQ(v.closeText->text, "Close");
  host.sent.clear();
  // The background is a second way to close and must report just like the close button.
  v.closeBgButton->click();
  EXPECT_EQ(host.sent, (Sent{{"reportAdclose", "bg"}}));
  EXPECT_FALSE(v.shown());
  // This reply has no config, and all three switches have to fall back. A view that only ever
  // turned them on would carry the test mark over to the next ad.
  reply("callNaviteData", ad(200, 1, "plain"));
  EXPECT_FALSE(v.closeBgButton->object().activeSelf());
  EXPECT_FALSE(v.testMark->activeSelf());
  EXPECT_EQ(v.closeText->text, "×");
}

struct EdgeCase {
  const char* name;
  const char* icon;
  dl::Vec2 anchor;
  dl::Vec2 position;
};

TEST_F(NativeViewTest, IconViewGoesToTheEdgeTheDataNames) {
  NativeAdView& v = view(true);
  auto* rt = v.View->getComponent<dl::RectTransform>();
  // Taken before a reply has moved the view, for the row that names no edge.
  const dl::Vec2 homeAnchor = rt->anchorMin, homePos = rt->anchoredPosition;
  // Offsets are counted inwards from the named edge, with the layout's y pointing up: 20 from the
  // top gives -20, and 5 from the right gives -5. Upper and lower case do not matter. An axis
  // without a known edge is centred and its number ignored, so the 50 in the third row becomes 0.
  // Offsets are held between 0 and 2000, which turns -5 into 0. Unknown words still count as a
  // placement and centre the view; only data with neither word keeps the layout's place.
  const EdgeCase cases[] = {
      {"top left",
       R"({"horizontal": "left", "vertical": "top", "horizontal_num": 10, "vertical_num": 20})",
       {0, 1},
       {10, -20}},
      {"bottom right",
       R"({"horizontal": "Right", "vertical": "BOTTOM", "horizontal_num": 5, "vertical_num": 7})",
       {1, 0},
       {-5, 7}},
      {"one edge named centres the other",
       R"({"vertical": "top", "vertical_num": 30, "horizontal_num": 50})",
       {0.5f, 1},
       {0, -30}},
      {"unknown words centre", R"({"horizontal": "middle", "vertical": "?"})", {0.5f, 0.5f}, {0, 0}},
      {"wild offsets stay on the screen",
       R"({"horizontal": "left", "horizontal_num": 2147483647,
         "vertical": "bottom", "vertical_num": -5})",
       {0, 0},
       {2000, 0}},
      {"no edge named keeps the layout's place", "{}", homeAnchor, homePos},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    reply("callIconNaviteData", R"({"code": 200, "adList": [{"adId": "e", "creativeType": 2}], "icon": )" +
                                    std::string(c.icon) + "}");
    EXPECT_EQ(rt->anchorMin, c.anchor);
    // Both anchors are compared with the same value, so the view is pinned to a point and not
    // stretched. For the last row this also requires the template's two anchors to be equal.
    EXPECT_EQ(rt->anchorMax, c.anchor);
    EXPECT_EQ(rt->anchoredPosition, c.position);
  }
}

TEST_F(NativeViewTest, TemplatesAreWiredAndLabelledInBothLanguages) {
  for (const Language lang : {Language::Chinese, Language::English}) {
    // Set before the view is built and the reply arrives, so the labels are filled under the
    // language being tested.
    LanguageManager::mLanguage = lang;
    for (const bool icon : {false, true}) {
      SCOPED_TRACE(icon ? "icon view" : "view");
      NativeAdView& v = view(icon);
      EXPECT_NE(v.View, nullptr);
      EXPECT_EQ(v.threeImages.size(), 3u);
      for (dl::SceneObject* o : v.threeImages) ASSERT_TRUE(o && o->getComponent<dl::Image>());
      // The fields have different pointer types. Casting them to const void* lets them share one
      // list that is checked in a single loop.
      for (const void* p : {(const void*)v.largeImage, (const void*)v.smallImage, (const void*)v.videoImage,
                            (const void*)v.iconImage, (const void*)v.titleText, (const void*)v.clickBtnText,
                            (const void*)v.adButton, (const void*)v.downloadButton,
                            (const void*)v.closeButton, (const void*)v.closeText, (const void*)v.testMark})
        EXPECT_NE(p, nullptr);
      reply(icon ? "callIconNaviteData" : "callNaviteData",
            R"({"code": 200, "adList": [{"adId": "l", "creativeType": 1}], "config": {"isTest": true}})");
      // The mark sits directly under the view in the icon template, but inside a Panel in the
      // other one. Renaming or moving these nodes breaks the lookup.
      dl::Transform* mark = v.View->transform().find(icon ? "AdMark/Label" : "Panel/AdMark/Label");
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->object().getComponent<dl::Text>()->text, lang == Language::Chinese ? "广告" : "AD");
      EXPECT_EQ(v.testMark->transform().find("Label")->object().getComponent<dl::Text>()->text,
                lang == Language::Chinese ? "测试" : "Test");
      world.destroy(v.object());
      frame();
    }
  }
}

TEST_F(NativeViewTest, NotButtonViewAsksForAnIconAdOnItsFirstFrameOnly) {
  world.createObject("IconAsk").addComponent<AdShowNotBtnView>();
  EXPECT_TRUE(host.sent.empty()) << "asked on the first frame, not on creation";
  frame();
  // The second frame is what proves "only once": a view that asked on every frame would have left
  // two entries.
  frame();
  EXPECT_EQ(host.sent, (Sent{{"showIconNavtive", "0_100"}}));
}

}  // namespace
}  // namespace game
