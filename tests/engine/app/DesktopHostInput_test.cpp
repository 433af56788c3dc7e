// The desktop host's files are outside input too, and the console's host commands keep
// working whichever host a run has.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/DesktopHost.h"
#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "tests/support/HostReplyLog.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::HostReplyLog;

// Requests go in through the bridge, the desktop host answers them from files in its host folder,
// and the replies reach a HostReplyLog on the ClientIdeMessage object at the next world tick. The
// fixture wires these together on a fresh temporary folder, and its tests put odd files there
// before sending a request. The console test drives the same bridge through typed commands. The
// last test uses no fixture: it starts a whole Application and looks at which transport its bridge
// was given.
class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(hostDir());
    bridge.setTransport(&host);
    receiver = &world.createObject("ClientIdeMessage").addComponent<HostReplyLog>();
  }
  std::filesystem::path hostDir() const { return dir.path() / "host"; }
  void write(const std::string& name, const std::string& text) { test::writeFile(hostDir() / name, text); }
  // Ticks once to deliver what is waiting, insists on exactly one reply to the named method and
  // returns its text. The log is emptied afterwards so that a loop can call this again and still
  // count from zero. With no reply it returns an empty string, which avoids indexing an empty log.
  std::string only(const char* method) {
    world.tick(0.02);
    EXPECT_EQ(receiver->got.size(), 1u);
    if (receiver->got.empty()) return "";
    EXPECT_EQ(receiver->got[0].first, method);
    std::string s = receiver->got[0].second;
    receiver->got.clear();
    return s;
  }

  // Members are built in this order and destroyed in reverse: the bridge takes the world and the
  // host takes the bridge and the folder, so moving one above what it uses would hand over an
  // object not yet built.
  test::TempDir dir;
  World world;
  HostBridge bridge{world};
  DesktopHost host{bridge, dir.path().string()};
  HostReplyLog* receiver = nullptr;
};

TEST_F(HostFilesTest, NativeAdPicturesNamedRelativeToTheHostFolderBecomeFullPaths) {
  // Only non-empty relative strings should change. The empty logo, the absolute path, the web and
  // data addresses, the number 5 and the entry that is no object must each come through untouched
  // and in place.
  write("native.json", R"({"code": 200, "adList": [{"adId": "1", "icon": "pics/icon.png", "logoUrl": "",
    "imgUrlList": ["pics/a.png", "/elsewhere/b.png", "https://ads.example/c.png", "data:image/png;base64,AA==", 5],
    "videoUrlList": ["clips/v.mp4"]}, "not an ad"]})");
  bridge.send("ADShowNative", "101");
  const nlohmann::json j = nlohmann::json::parse(only("callNaviteData"));
  const nlohmann::json& a = j["adList"][0];
  const std::string base = hostDir().string() + "/";
  EXPECT_EQ(a["icon"], base + "pics/icon.png");
  EXPECT_EQ(a["logoUrl"], "");
  EXPECT_EQ(a["imgUrlList"], nlohmann::json({base + "pics/a.png", "/elsewhere/b.png",
                                             "https://ads.example/c.png", "data:image/png;base64,AA==", 5}));
  EXPECT_EQ(a["videoUrlList"][0], base + "clips/v.mp4");
  EXPECT_EQ(j["adList"][1], "not an ad");
}

TEST_F(HostFilesTest, NativeFilesThatAreNoAdDataPassAsTheyAreForTheGameToRefuse) {
  // Three ways to be wrong: text that does not parse, a root that is an array, and an adList that
  // is not a list. The reply is compared as raw text, since parsing it would fail on the first.
  for (const char* text : {"{ broken", "[1, 2]", R"({"code": 200, "adList": "none"})"}) {
    SCOPED_TRACE(text);
    write("native-icon.json", text);
    bridge.send("showIconNavtive", "0_100");
    EXPECT_EQ(only("callIconNaviteData"), text);
  }
}

TEST_F(HostFilesTest, ASlotThatIsNoNumberNeverNamesAFile) {
  // A file outside the host folder that "splash" + slot could reach.
  std::filesystem::create_directories(hostDir() / "splash");
  // With the slot "/../../secret" the name would be host/splash/../../secret.png, which resolves
  // to this file. The splash folder has to exist for that path to resolve at all, otherwise the
  // case would pass without testing anything.
  std::ofstream(dir.path() / "secret.png") << "PNGSECRET";
  write("splash12.png", "PNG12");
  struct Case {
    const char* slot;
    bool read;
  };
  for (const Case& c : {Case{"/../../secret", false}, Case{"", false}, Case{"123", false}, Case{"1a", false},
                        Case{"12", true}}) {
    SCOPED_TRACE(c.slot);
    bridge.send("CustomizeImg", c.slot);
    const std::string reply = only("callImgArr");
    EXPECT_EQ(reply.rfind(std::string(c.slot) + "_QZT_", 0), 0u);
    // The marker "_QZT_" is 5 characters, so slot 12 gives 2 + 5 = 7 with no picture. Anything
    // longer means file data was appended; a refused slot still gets its answer, just without
    // data.
    EXPECT_EQ(reply.size() > std::string(c.slot).size() + 5, c.read);
  }
}

TEST_F(HostFilesTest, HostFilesThatAreNotPlainFilesAreIgnoredNotReadForever) {
  std::filesystem::create_directories(hostDir() / "privacy.txt");  // a folder in its place
  bridge.send("YinSiZhengCeVal", "");
  EXPECT_EQ(only("callYSVal"), "-1");
  // A pipe nobody writes to would block a plain read for good.
  ASSERT_EQ(mkfifo((hostDir() / "native.json").c_str(), 0600), 0);
  bridge.send("ADShowNative", "101");
  world.tick(0.02);
  // Native data has no default to fall back on, so the request goes unanswered, whereas the
  // channel request below still gets a reply.
  EXPECT_TRUE(receiver->got.empty());
  ASSERT_EQ(mkfifo((hostDir() / "channel.json").c_str(), 0600), 0);
  bridge.send("onChannelInfo", "");
  EXPECT_NE(only("callChannel").find("\"channelName\":\"test\""), std::string::npos) << "the defaults";
}

TEST_F(HostFilesTest, ConsoleHostCommandsWorkThroughTheDesktopHost) {
  Console console;
  std::vector<std::string> printed;
  console.setSink([&](std::string_view line, Console::LineKind) { printed.emplace_back(line); });
  registerHostCommands(console, bridge);
  console.execute("host push Lucky bag rain");
  console.execute("host reply callMsg Coins");
  // This request goes to the desktop host, yet "host sent" must list it, so the record of requests
  // cannot depend on the scripted host being the transport.
  bridge.send("onVibrateShort", "");
  console.execute("host sent");
  world.tick(0.02);
  // Both replies wait for the one tick and arrive in the order typed. A push names no method and
  // lands on callAcceptOperate, while reply takes the method as its first word.
  EXPECT_EQ(receiver->got, (std::vector<std::pair<std::string, std::string>>{
                               {"callAcceptOperate", "Lucky bag rain"}, {"callMsg", "Coins"}}));
  EXPECT_NE(std::find(printed.begin(), printed.end(), "onVibrateShort"), printed.end());
}

TEST(HeadlessHost, AHeadlessRunKeepsTheScriptedHostSoScriptsChooseEveryReply) {
  test::TempDir data;
  Options o;
  o.headless = true;
  o.noStdin = true;
  o.assetDir = DUSTLINE_ASSET_DIR;
  o.dataDir = data.path().string();
  Application app(o);
  ASSERT_TRUE(app.ok());
  HostBridge* bridge = app.world().service<HostBridge>();
  ASSERT_NE(bridge, nullptr);
  // The cast gives null for a different kind of transport and also for none, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<ScriptedHost*>(bridge->transport()), nullptr);
  EXPECT_EQ(app.world().find("HostOverlay"), nullptr) << "no window, no overlay";
}

}  // namespace
}  // namespace dl
