// The host bridge's game side: requests, reply handlers and every reply as outside input.
#include "game/host/ClientIdeMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/host/AdShow.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIdeSystem.h"
#include "tests/support/RecordingHost.h"

namespace game {
namespace {

using Sent = dl::test::RecordingHost::Sent;

using dl::test::RecordingHost;

// Accepts any bytes starting with "PNG" as a picture, so tests control decoding.
class FakePictures : public dl::PictureRegistry {
 public:
  // The length is tested before the bytes, so an answer of fewer than three bytes is refused
  // without reading past its end. The key is noted only for an accepted picture, and the error
  // text is set only for a refused one.
  bool addEncoded(const std::string& key, const std::vector<std::uint8_t>& b, std::string& error) override {
    if (b.size() >= 3 && b[0] == 'P' && b[1] == 'N' && b[2] == 'G') {
      keys.push_back(key);
      return true;
    }
    error = "not a picture";
    return false;
  }
  std::vector<std::string> keys;
};

// Runs the real receiver and facade against a recording host. The bridge, its transport and the
// picture registry are in place before the receiver is activated, because it sends onReady as it
// starts and that message has to be recorded.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    dl::log::clearTail();
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    world.provide<dl::PictureRegistry>(&pictures);
    dl::SceneObject& o = world.createObject("ClientIdeMessage");
    // Held inactive so that the default pictures are set before the receiver starts.
    o.setActive(false);
    receiver = &o.addComponent<ClientIdeMessage>();
    // Slots count from 1: slot 2 falls back to the second entry, UI/Splash2, and a slot past the
    // third, such as 9, has no default.
    receiver->customizeImgArr = {"UI/Splash1", "UI/Splash2", "UI/Splash3"};
    o.setActive(true);
  }
  // The facade is static and outlives the fixture, so it lets go of the bridge before that member
  // is destroyed.
  void TearDown() override { ClientIdeSystem::UseBridge(nullptr); }
  // Goes the whole way through the bridge, by object and method name, instead of calling the
  // receiver directly. The tick is what delivers it.
  void reply(const std::string& method, const std::string& arg) {
    bridge.post({"ClientIdeMessage", method, arg});
    world.tick(0.02);
  }

  dl::World world;
  dl::HostBridge bridge{world};
  RecordingHost host;
  FakePictures pictures;
  // Points at a component of an object in the world; the fixture does not own it.
  ClientIdeMessage* receiver = nullptr;
};

TEST_F(HostTest, ReceiverStartsOnceAndSaysReady) {
  EXPECT_EQ(ClientIdeMessage::Instance, receiver);
  EXPECT_EQ(host.sent, (Sent{{"onReady", ""}}));
  EXPECT_TRUE(dl::log::contains("赋值自身instance"));
  dl::SceneObject& second = world.createObject("ClientIdeMessage2");
  // The object is active, so this receiver starts at once, finds Instance taken and gives itself
  // up. The tick then lets its object go, and Instance must still be the first one.
  second.addComponent<ClientIdeMessage>();
  world.tick(0.02);
  EXPECT_TRUE(dl::log::contains("销毁自身"));
  EXPECT_EQ(world.find("ClientIdeMessage2"), nullptr);
  EXPECT_EQ(ClientIdeMessage::Instance, receiver);
}

TEST_F(HostTest, RepliesArriveInTheFrameNeverInsideSend) {
  int paid = 0;
  // The true before the handler is the test switch: it puts Test in front of the command name,
  // while the handler is filed as for a real video.
  ClientIdeSystem::Control("ADShowVideo", "Coins", true, [&](bool ok) { paid += ok; });
  EXPECT_EQ(host.sent.back(), (std::pair<std::string, std::string>{"TestADShowVideo", "Coins"}));
  bridge.post({"ClientIdeMessage", "callMsg", "ok"});
  EXPECT_EQ(paid, 0) << "posted, not yet delivered";
  world.tick(0.02);
  EXPECT_EQ(paid, 1);
}

// The text of callMsg matters only in being empty or not. An empty one neither pays nor clears the
// handler; the first one with text pays true and clears it, so the third reply here finds nobody
// to pay.
TEST_F(HostTest, EmptyCallMsgKeepsTheVideoHandlerWaiting) {
  std::vector<bool> results;
  ClientIdeSystem::Control("ADShowVideo", "Brawns", [&](bool ok) { results.push_back(ok); });
  reply("callMsg", "");
  EXPECT_TRUE(results.empty());
  reply("callMsg", "anything");
  reply("callMsg", "again");  // the handler was cleared: nothing more is paid
  EXPECT_EQ(results, std::vector<bool>{true});
}

// There is room for a single video handler. Filing b drops a, which is never told anything, so the
// one callFail gives b- and no a-.
TEST_F(HostTest, CallFailReportsFalseAndNewerVideoReplacesOlder) {
  std::vector<std::string> calls;
  ClientIdeSystem::Control("ADShowVideo", "a",
                           [&](bool ok) { calls.push_back(std::string("a") + (ok ? "+" : "-")); });
  ClientIdeSystem::Control("ADShowVideo", "b",
                           [&](bool ok) { calls.push_back(std::string("b") + (ok ? "+" : "-")); });
  reply("callFail", "no fill");
  EXPECT_EQ(calls, std::vector<std::string>{"b-"});
  EXPECT_TRUE(dl::log::contains("err：no fill"));
}

// The callback given with a native ad command is not kept, so a later callMsg cannot pay a reward
// for it.
TEST_F(HostTest, OnlyVideoCommandsFileABoolHandler) {
  bool called = false;
  ClientIdeSystem::Control("ADShowNative", "101", [&](bool) { called = true; });
  reply("callMsg", "x");
  EXPECT_FALSE(called);
}

// Channel handlers wait in a queue, oldest first, and a reply takes one of them off. An empty
// reply counts too: it serves the second requester with default settings instead of leaving it
// waiting.
TEST_F(HostTest, OneChannelReplyServesOnlyTheOldestRequester) {
  std::vector<int> served;
  ClientIdeSystem::Control("onChannelInfo", ChannelHandler([&](const ChannelObj&) { served.push_back(1); }));
  ClientIdeSystem::Control("onChannelInfo", ChannelHandler([&](const ChannelObj&) { served.push_back(2); }));
  reply("callChannel", R"({"channelName": "oppo"})");
  EXPECT_EQ(served, std::vector<int>{1});
  reply("callChannel", "");
  EXPECT_EQ(served, (std::vector<int>{1, 2}));
  EXPECT_TRUE(dl::log::contains("使用默认参数"));
}

TEST_F(HostTest, ChannelSettingsAreReadWithDefaultsForWhatIsMissing) {
  // Starts empty, so a handler that never ran can be told from one that was given nothing but
  // defaults.
  std::optional<ChannelObj> got;
  ClientIdeSystem::Control("onChannelInfo", ChannelHandler([&](const ChannelObj& c) { got = c; }));
  reply("callChannel",
        R"({"channelName": "huawei", "mail": "help@example.org", "showExit": true, "platform": "Pc",
            "safeSize": 44, "entrance": "true_FALSE_ture"})");
  // The lines below read through the optional, so the test has to stop here if no settings came.
  ASSERT_TRUE(got);
  EXPECT_EQ(got->initChannel(), Channel::huawei);
  EXPECT_EQ(got->mail(), "help@example.org");
  EXPECT_TRUE(got->showExit());
  EXPECT_FALSE(got->showMail());
  EXPECT_EQ(got->platform(), Platform::Pc);
  EXPECT_EQ(got->safeSize(), 44);
  // The string is split at the underscores and read without regard to case: true gives true, FALSE
  // gives false, and the misspelt ture counts as false and leaves a log line.
  EXPECT_EQ(got->entranceArr(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(dl::log::contains("无法将字符串 'ture' 转换为布尔值"));
}

// What the receiver holds after the reply, and whether the waiting handler ran.
struct BadChannelCase {
  const char* name;
  const char* json;
  Channel channelAfter;
  bool mailSet;
  bool served;
};

// Two kinds of failure behave differently. A reply that cannot be read as an object leaves the
// stored settings alone and still serves the requester. An unknown channel or platform name stops
// the work midway: nobody is served, and keys taken earlier stay, so vivo and m survive the bad
// platform but nokia stops before the mail is stored.
TEST_F(HostTest, BadChannelRepliesNeverCrashAndKeepWhatCameFirst) {
  // Needs a name of its own because the table below keeps only a pointer to its characters.
  const std::string deep =
      R"({"channelName": "vivo", "x": )" + std::string(70000, '[') + std::string(70000, ']') + "}";
  const BadChannelCase cases[] = {
      {"nested past the bound keeps the stored settings", deep.c_str(), Channel::test, false, true},
      {"unknown channel aborts before anything", R"({"channelName": "nokia", "mail": "m"})", Channel::test,
       false, false},
      {"unknown platform keeps earlier keys", R"({"channelName": "vivo", "mail": "m", "platform": "Amiga"})",
       Channel::vivo, true, false},
      {"not an object keeps the stored settings", R"([1, 2, 3])", Channel::test, false, true},
      {"not JSON keeps the stored settings", "{{{{", Channel::test, false, true},
      {"wrong types fall back to defaults", R"({"channelName": 5, "mail": false, "safeSize": "wide"})",
       Channel::Null, false, true},
  };
  for (const BadChannelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, so that a vivo or a mail stored by an earlier row cannot pass for
    // this row's result.
    receiver->initChannel = Channel::test;
    receiver->mail = "";
    bool served = false;
    // A handler left over from an earlier row would be the oldest and take this row's reply, and
    // the flag it captured by reference no longer exists.
    receiver->ActionCh.clear();
    ClientIdeSystem::Control("onChannelInfo", ChannelHandler([&](const ChannelObj&) { served = true; }));
    reply("callChannel", c.json);
    EXPECT_EQ(receiver->initChannel, c.channelAfter);
    EXPECT_EQ(receiver->mail == "m", c.mailSet);
    EXPECT_EQ(served, c.served);
  }
}

// A megabyte of reply in any shape costs a few log lines, never one a byte or an element: the
// log shares its disk with the saves and is written inside the frame.
TEST_F(HostTest, AMegabyteChannelReplyWritesAFewLogLines) {
  constexpr std::size_t kMegabyte = 1 << 20;
  // The names differ because each is built from the length so far: k1 at length 1, then k10 once
  // that entry has added nine characters. The channel name comes last, so the unknown keys are all
  // passed before it is reached.
  std::string manyKeys = "{";
  while (manyKeys.size() < kMegabyte) manyKeys += "\"k" + std::to_string(manyKeys.size()) + "\": 1, ";
  manyKeys += "\"channelName\": \"vivo\"}";
  std::string longArray = R"({"channelName": "vivo", "x": [)";
  while (longArray.size() < kMegabyte) longArray += "1, ";
  longArray += "1]}";
  const struct {
    const char* name;
    std::string json;
  } cases[] = {
      {"a megabyte of garbage", std::string(kMegabyte, '{')},
      {"a megabyte of brackets closing", std::string(kMegabyte, ']')},
      {"a hundred thousand unknown keys", manyKeys},
      {"one array of a quarter million numbers", longArray},
      {"a megabyte-long channel name", R"({"channelName": ")" + std::string(kMegabyte, 'n') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    receiver->ActionCh.clear();
    ClientIdeSystem::Control("onChannelInfo", ChannelHandler([](const ChannelObj&) {}));
    // Cleared after the request, so that only lines written for the reply are counted.
    dl::log::clearTail();
    reply("callChannel", c.json);
    // Asks for far more lines than the limit allows, so logging once per key or element would show
    // up in the count.
    const std::vector<std::string> lines = dl::log::tail(1000);
    EXPECT_LE(lines.size(), 6u);
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    // The limit is for all the lines of one reply together, not for each of them.
    EXPECT_LE(bytes, 4096u) << "a line quotes a bounded part of the reply";
  }
}

// Each request gets exactly one answer, whatever the reply holds. No data after the marker, text
// that is not base64 and data that is no picture all end in the slot's default; slot 9, which has
// none, and a reply without the marker give an empty string. Only the data that decodes to PNGdata
// yields a host picture.
TEST_F(HostTest, CustomizeImagesComeFromTheHostOrTheDefaults) {
  std::vector<std::string> shown;
  auto ask = [&](int slot) {
    ClientIdeSystem::Control("CustomizeImg", slot,
                             ImageHandler([&](const std::string& s) { shown.push_back(s); }));
  };
  ask(2);
  reply("callImgArr", "2_QZT_");
  ask(1);
  reply("callImgArr", "1_QZT_UE5HZGF0YQ==");  // "PNGdata"
  ask(3);
  reply("callImgArr", "3_QZT_%%%not-base64%%%");
  ask(3);
  reply("callImgArr", "3_QZT_aGVsbG8=");  // decodes, but is not a picture
  ask(9);
  reply("callImgArr", "9_QZT_");
  ask(1);
  reply("callImgArr", "garbage");
  EXPECT_EQ(shown, (std::vector<std::string>{"UI/Splash2", "host/CustomizeImg1", "UI/Splash3", "UI/Splash3",
                                             "", ""}));
  EXPECT_TRUE(dl::log::contains("没有自定义图片使用默认参数"));
  // Failed answers use up their waiter as well; one left behind could be given the picture of a
  // later request.
  EXPECT_TRUE(receiver->ActionIMG.empty());
}

TEST_F(HostTest, APictureGoesToTheWaiterOfItsSlot) {
  std::vector<std::string> got;
  // The name is captured by value because the handler runs long after this call has returned.
  auto ask = [&](int slot, std::string who) {
    ClientIdeSystem::Control("CustomizeImg", slot, ImageHandler([&got, who](const std::string& s) {
                               got.push_back(who + ":" + s);
                             }));
  };
  ask(1, "start");
  ask(2, "load");
  // The start screen was left before its answer: the loading screen's must not go to it.
  reply("callImgArr", "2_QZT_");
  EXPECT_EQ(got, (std::vector<std::string>{"load:UI/Splash2"}));
  // A reply for a slot nobody waits for goes to the oldest waiter.
  reply("callImgArr", "7_QZT_");
  EXPECT_EQ(got.size(), 2u);
  // Tests the start of the string only: who was served matters here, not which picture slot 7
  // gave.
  EXPECT_EQ(got.back().rfind("start:", 0), 0u);
  EXPECT_TRUE(receiver->ActionIMG.empty());
  // The handlers and their slots are kept in two lists that have to shrink together, or later
  // replies would be matched against the wrong slot.
  EXPECT_TRUE(receiver->ActionIMGSlot.empty());
}

TEST_F(HostTest, APictureSkipsTheWaiterOfAScreenThatIsGone) {
  std::vector<std::string> got;
  dl::SceneObject& gone = world.createObject("GoneScreen");
  dl::SceneObject& here = world.createObject("Screen");
  auto ask = [&](dl::SceneObject& owner, std::string who) {
    // The owner's life token goes along with the handler, which is how the receiver can tell that
    // the screen behind it has gone.
    ClientIdeSystem::Control("CustomizeImg", 1,
                             ImageHandler([&got, who](const std::string&) { got.push_back(who); }),
                             owner.lifeToken());
  };
  // Files first and for the same slot, so by age alone this one would be served. Only its owner's
  // end lets the reply pass on to the second.
  ask(gone, "gone");
  ask(here, "here");
  world.destroy(gone);
  world.tick(0.016);
  reply("callImgArr", "1_QZT_");
  EXPECT_EQ(got, std::vector<std::string>{"here"});
  // The dead waiter is removed along with the served one, not merely passed over.
  EXPECT_TRUE(receiver->ActionIMG.empty());
}

// Unlike callMsg, an empty text is still an answer here: it is logged and handed on, so the
// requester is not left waiting.
TEST_F(HostTest, PrivacyTextReachesItsHandlerEvenWhenEmpty) {
  std::vector<std::string> got;
  ClientIdeSystem::Control("YinSiZhengCeVal", StringHandler([&](const std::string& t) { got.push_back(t); }));
  reply("callYSVal", "");
  EXPECT_EQ(got, std::vector<std::string>{""});
  EXPECT_TRUE(dl::log::contains("没有接收到参数"));
}

TEST_F(HostTest, NativeAdRepliesWithoutAViewOrWithBadDataAreLogged) {
  reply("callNaviteData", "not json");
  EXPECT_TRUE(dl::log::contains("接受到调用命令================>"));
  EXPECT_TRUE(dl::log::contains("原生加载失败"));
  // Well-formed data gets past the parsing and fails one step later, for want of a view to show
  // it, so the log line differs from the one above.
  reply("callNaviteData", R"({"code": 200, "adList": [{"adId": "7", "creativeType": "big"}]})");
  EXPECT_TRUE(dl::log::contains("请添加广告预制体"));
  reply("hideIconNavite", "");
  EXPECT_TRUE(dl::log::contains("请添加ICON广告预制体"));
  reply("noSuchReply", "x");  // an unknown reply name is an error line, nothing else
}

TEST_F(HostTest, NativeAdReplyNestedPastTheBoundIsRefusedBeforeParsing) {
  reply("callNaviteData",
        R"({"code": 200, "adList": )" + std::string(70000, '[') + std::string(70000, ']') + "}");
  const auto lines = dl::log::tail(50);
  // The line has to begin with the path of the nesting, so the refusal names where in the reply it
  // went too deep. The load is then reported as failed, just as for text that is not JSON.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("native ad: /adList/0/0/0", 0) == 0 && l.find("levels of nesting") != std::string::npos;
  }));
  EXPECT_TRUE(dl::log::contains("原生加载失败"));
}

// Checks which overload each argument list selects. A lone bool is the test switch and sends an
// empty argument, a number is sent as text, and a bool after a string only decides whether the
// name gets its Test prefix.
TEST_F(HostTest, OverloadsPickTheRightFormEvenForPlainLambdas) {
  host.sent.clear();
  ClientIdeSystem::Control("ADInterstitial", true);
  ClientIdeSystem::Control("ADShowNative", "105", true);
  ClientIdeSystem::Control("ADShowNative", "105", false);
  ClientIdeSystem::Control("onReqOperate", 3);
  // C++ would sooner turn a string literal into a bool than build a std::string from it, so a
  // careless overload set would send TestADShowAlert with the text lost.
  ClientIdeSystem::Control("ADShowAlert", "text");
  // A lambda without captures can become a function pointer and so a bool. Both the plain command
  // name and the handler filed in Action show that it was taken as a handler.
  ClientIdeSystem::Control("ADShowVideo", "x", [](bool) {});  // a handler, not a test switch
  EXPECT_EQ(host.sent, (Sent{{"TestADInterstitial", ""},
                             {"TestADShowNative", "105"},
                             {"ADShowNative", "105"},
                             {"onReqOperate", "3"},
                             {"ADShowAlert", "text"},
                             {"ADShowVideo", "x"}}));
  EXPECT_TRUE(static_cast<bool>(receiver->Action));
}

// Four calls give five requests, because AdWin asks for an interstitial and then a native ad. The
// order counts, and so does the Test prefix, which AdWin's two requests carry and the others do
// not.
TEST_F(HostTest, AdFacadeSendsItsPlacements) {
  host.sent.clear();
  AdShow::AdPause();
  AdShow::AdWin();
  AdShow::AdLoadEnd();
  AdShow::AdVibLong();
  EXPECT_EQ(host.sent, (Sent{{"ADShowNative", "101"},
                             {"TestADInterstitial", ""},
                             {"TestADShowNative", "103"},
                             {"ADShowNative", "144"},
                             {"onVibrateLong", ""}}));
}

TEST_F(HostTest, AlertFollowsTheLanguage) {
  host.sent.clear();
  LanguageManager::mLanguage = Language::Chinese;
  AdShow::AdAlert("金币不足", "Not enough coins");
  // This fixture's TearDown does not reset the language, so ending on English also keeps the
  // change from reaching later tests.
  LanguageManager::mLanguage = Language::English;
  AdShow::AdAlert("金币不足", "Not enough coins");
  EXPECT_EQ(host.sent, (Sent{{"ADShowAlert", "金币不足"}, {"ADShowAlert", "Not enough coins"}}));
}

// Both helpers ask for the channel settings first and run a callback only when the reply comes.
// showExit picks the first callback when true and the second when false. AdIsOppo wants the exact
// name oppo: oppo_rpk runs nothing, although the turn widget hides for both.
TEST_F(HostTest, QuitFromAndIsOppoFollowTheChannel) {
  std::string ran;
  AdShow::AdQuitFrom([&] { ran += "exit-button;"; }, [&] { ran += "quit;"; });
  reply("callChannel", R"({"showExit": true})");
  AdShow::AdQuitFrom([&] { ran += "exit-button;"; }, [&] { ran += "quit;"; });
  reply("callChannel", R"({"showExit": false})");
  AdShow::AdIsOppo([&] { ran += "oppo;"; });
  reply("callChannel", R"({"channelName": "oppo_rpk"})");
  AdShow::AdIsOppo([&] { ran += "oppo;"; });
  reply("callChannel", R"({"channelName": "oppo"})");
  EXPECT_EQ(ran, "exit-button;quit;oppo;");
}

// Only the dates count. Two minutes across midnight make 1, almost 24 hours within one date make
// 0, 31 December to 7 January makes 7 across the year's end, and going back over midnight makes
// -1.
TEST(AdDayDiff, CountsCalendarDaysNotHours) {
  auto at = [](int y, int mo, int d, int h, int mi) { return dl::toLocalSeconds({y, mo, d, h, mi, 0}); };
  EXPECT_EQ(AdShow::AdDayDiff(at(2026, 12, 22, 23, 59), at(2026, 12, 23, 0, 1)), 1);
  EXPECT_EQ(AdShow::AdDayDiff(at(2026, 12, 22, 0, 1), at(2026, 12, 22, 23, 59)), 0);
  EXPECT_EQ(AdShow::AdDayDiff(at(2026, 12, 31, 12, 0), at(2027, 1, 7, 1, 0)), 7);
  EXPECT_EQ(AdShow::AdDayDiff(at(2026, 12, 23, 1, 0), at(2026, 12, 22, 23, 0)), -1);
  // The line comes from the first call above and holds both times and the result.
  EXPECT_TRUE(dl::log::contains("2026/12/22 23:59:00-2026/12/23 00:01:00=1"));
}

}  // namespace
}  // namespace game
