// The desktop host answers the game from local files and its front end.
#include "engine/app/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Base64.h"
#include "engine/core/World.h"
#include "tests/support/HostReplyLog.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::HostReplyLog;

// Requests sent through the bridge reach the DesktopHost, which answers from files under its data
// folder or passes videos and toasts to a front end. This fake front end records what it is asked
// to show and keeps the completion callback, so a test decides when and how a video ends. Replies
// travel back through the bridge and are read from the HostReplyLog after a tick. Most tests set
// no front end, which exercises the host's own fallback.
class FakeFrontEnd : public DesktopHost::FrontEnd {
 public:
  void showVideo(const std::string& tag, float, std::function<void(bool)> done) override {
    videos.push_back(tag);
    pending = std::move(done);
  }
  void showToast(const std::string& text, float) override { toasts.push_back(text); }
  std::vector<std::string> videos, toasts;
  std::function<void(bool)> pending;
};

// SetUp connects the bridge to the host and creates the object that receives replies, so both must
// be in place before a test sends anything. The data folder starts empty; each test writes just
// the files it needs.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bridge.setTransport(&host);
    receiver = &world.createObject("ClientIdeMessage").addComponent<HostReplyLog>();
  }
  // Each frame is a tenth of a second of world time, so frames(3) is 0.3 seconds. At least one is
  // needed before replies can be read.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(0.1);
  }
  test::TempDir dir;
  World world;
  HostBridge bridge{world};
  DesktopHost host{bridge, dir.path().string()};
  HostReplyLog* receiver = nullptr;
};

TEST_F(DesktopHostTest, FirstRunWritesDefaultChannelSettingsAndAnswersWithThem) {
  bridge.send("onChannelInfo", "");
  frames(1);
  ASSERT_EQ(receiver->lines().size(), 1u);
  EXPECT_NE(receiver->lines()[0].find("\"channelName\":\"test\""), std::string::npos);
  EXPECT_NE(receiver->lines()[0].find("\"platform\":\"Pc\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "host/channel.json"));
}

TEST_F(DesktopHostTest, BrokenChannelFileFallsBackToDefaultsWithoutOverwritingIt) {
  dir.write("host/channel.json", "{ not json");
  bridge.send("onChannelInfo", "");
  frames(1);
  EXPECT_NE(receiver->lines().at(0).find("\"channelName\":\"test\""), std::string::npos);
  std::ifstream in(dir.path() / "host/channel.json");
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "{ not json") << "the player's file is left for them to mend";
}

TEST_F(DesktopHostTest, DeeplyNestedHostFilesAreRefusedBeforeParsing) {
  // The brackets balance, so both files are well-formed JSON and can be refused only for their
  // depth of 70000.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  dir.write("host/channel.json", R"({"channelName": "mine", "x": )" + deep + "}");
  dir.write("host/native.json", R"({"adList": )" + deep + "}");
  bridge.send("onChannelInfo", "");
  bridge.send("ADShowNative", "");
  frames(1);
  ASSERT_EQ(receiver->lines().size(), 1u) << "no native data is passed on";
  EXPECT_NE(receiver->lines()[0].find("\"channelName\":\"test\""), std::string::npos) << "the defaults";
}

TEST_F(DesktopHostTest, RelativePictureAddressesStayInTheHostFolder) {
  dir.write("host/native.json", R"({"adList": [{"icon": "../../secret.png", "logoUrl": "logo.png",
      "imgUrlList": ["a/../../b.png", "pics/c.png"]}]})");
  bridge.send("ADShowNative", "");
  frames(1);
  ASSERT_EQ(receiver->lines().size(), 1u);
  const std::string line = receiver->lines()[0];
  const std::string host = (dir.path() / "host").string();
  // "a/../../b.png" begins inside the folder but steps out of it, so looking only at the start of
  // a path would miss it. The search covers the whole reply, and the two harmless names must still
  // become full paths.
  EXPECT_EQ(line.find(".."), std::string::npos) << line;
  EXPECT_NE(line.find("\"icon\":\"\""), std::string::npos) << line;
  EXPECT_NE(line.find(host + "/logo.png"), std::string::npos) << line;
  EXPECT_NE(line.find(host + "/pics/c.png"), std::string::npos) << line;
}

TEST_F(DesktopHostTest, VideoWithoutFrontEndCountsAsWatchedAfterItsCountdown) {
  bridge.send("TestADShowVideo", "Coins");
  frames(3);
  EXPECT_TRUE(receiver->lines().empty());
  // The cast drops any fraction of a frame, and the two extra frames leave room for that and for
  // delivering the reply. The three frames before it show that the reply does not come early.
  frames(int(DesktopHost::kVideoSeconds / 0.1f) + 2);
  EXPECT_EQ(receiver->lines(), std::vector<std::string>{"callMsg watched"});
}

TEST_F(DesktopHostTest, FrontEndDecidesBetweenWatchedAndClosed) {
  FakeFrontEnd fe;
  host.setFrontEnd(&fe);
  bridge.send("ADShowVideo", "Brawns");
  // The fake holds only the latest callback, so each video must be finished before the next is
  // sent. Passing true answers with the video's own tag, "callMsg Brawns", and false gives
  // "callFail closed" without the tag.
  fe.pending(true);
  bridge.send("ADShowVideo", "Coins");
  fe.pending(false);
  bridge.send("ADShowAlert", "金币不足");
  frames(1);
  EXPECT_EQ(fe.videos, (std::vector<std::string>{"Brawns", "Coins"}));
  EXPECT_EQ(fe.toasts, std::vector<std::string>{"金币不足"});
  // The alert adds no third line: a toast is shown and the game gets no reply to it.
  EXPECT_EQ(receiver->lines(), (std::vector<std::string>{"callMsg Brawns", "callFail closed"}));
}

TEST_F(DesktopHostTest, SplashPicturesAndPrivacyTextComeFromFiles) {
  dir.write("host/splash1.png", "PNGDATA");
  bridge.send("CustomizeImg", "1");
  bridge.send("CustomizeImg", "2");
  bridge.send("YinSiZhengCeVal", "");
  frames(1);
  // The same seven bytes as the file, with no terminating zero, hence the explicit length. They
  // are no real picture, which shows the host encodes the content without decoding it.
  const std::uint8_t png[] = {'P', 'N', 'G', 'D', 'A', 'T', 'A'};
  EXPECT_EQ(receiver->lines(), (std::vector<std::string>{"callImgArr 1_QZT_" + encodeBase64(png, 7),
                                                         "callImgArr 2_QZT_", "callYSVal -1"}));
}

TEST_F(DesktopHostTest, QuitAsksTheApplication) {
  bool quit = false;
  host.setQuitHandler([&] { quit = true; });
  bridge.send("ADShowQuit", "");
  // No frame has run, so the handler must be called during send itself, unlike replies, which wait
  // for a tick.
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace dl
