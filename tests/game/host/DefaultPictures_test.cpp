// The start, loading and hub screens' default pictures: the receiver placed by the real privacy
// scene answers slots 1, 2 and 3 with the pictures the build draws when the host sends none, and
// the host's own picture still wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Picture.h"
#include "game/GameTypes.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"
#include "tests/support/RecordingHost.h"

namespace game {
namespace {

// Takes any bytes starting with "PNG" as a picture.
class AnyPictures : public dl::PictureRegistry {
 public:
  bool addEncoded(const std::string&, const std::vector<std::uint8_t>& b, std::string& error) override {
    if (b.size() >= 3 && b[0] == 'P' && b[1] == 'N' && b[2] == 'G') return true;
    error = "not a picture";
    return false;
  }
};

class DefaultPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    res.addResourceFolder(DUSTLINE_GENERATED_DIR "/resources");
    ASSERT_TRUE(res.loadBuildOrder());
    world.setSceneSource(&res);
    world.provide<dl::PrefStore>(&prefs);
    world.provide<dl::Screen>(&screen);
    world.provide<dl::PictureRegistry>(&pictures);
    bridge.setTransport(&host);
    ClientIdeSystem::UseBridge(&bridge);
    ASSERT_TRUE(world.loadSceneNow("privacy"));
    receiver = ClientIdeMessage::Instance;
    dl::log::clearTail();
  }
  void TearDown() override { ClientIdeSystem::UseBridge(nullptr); }

  // Asks for a slot as a screen does and answers it with `reply`; what the screen was given.
  std::string answer(int slot, const std::string& reply) {
    std::string got = "(not answered)";
    ClientIdeSystem::Control("CustomizeImg", slot, ImageHandler([&got](const std::string& s) { got = s; }));
    receiver->callImgArr(reply);
    return got;
  }

  dl::World world;
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
  dl::PrefStore prefs{""};
  dl::Screen screen;
  dl::HostBridge bridge{world};
  dl::test::RecordingHost host;
  AnyPictures pictures;
  ClientIdeMessage* receiver = nullptr;
};

TEST_F(DefaultPicturesTest, TheStartAndLoadingSlotsHaveDrawnDefaultsAndTheHostsPictureWins) {
  ASSERT_NE(receiver, nullptr) << "the privacy scene places the receiver";
  struct Case {
    int slot;
    const char* picture;
  };
  const Case cases[] = {{1, "UI/Screens/StartSplash"}, {2, "UI/Screens/Loading"}, {3, "UI/Screens/Hub"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const std::string slot = std::to_string(c.slot);
    dl::log::clearTail();
    EXPECT_EQ(answer(c.slot, slot + "_QZT_"), c.picture);
    EXPECT_TRUE(dl::log::contains("没有自定义图片使用默认参数"));
    EXPECT_FALSE(dl::log::contains("callImgArr: slot '" + slot + "' has no default picture"));
    // A reply whose picture does not decode falls back to the same default.
    EXPECT_EQ(answer(c.slot, slot + "_QZT_aGVsbG8="), c.picture);  // "hello"
    // The host's picture wins over the default.
    EXPECT_EQ(answer(c.slot, slot + "_QZT_UE5HZGF0YQ=="), "host/CustomizeImg" + slot);  // "PNGdata"
    // The default is a picture the build drew, 16:9 for a landscape screen.
    const auto file = res.resourceFile(c.picture, {".png"});
    ASSERT_TRUE(file.has_value()) << c.picture << " is drawn by the build";
    const dl::PictureResult p = dl::Picture::load(*file);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.picture->width * 9, p.picture->height * 16);
    EXPECT_GE(p.picture->height, 720);
    // Opaque everywhere: a gap between drawn shapes would show the black screen through it.
    std::size_t clear = 0;
    for (std::size_t i = 3; i < p.picture->rgba.size(); i += 4) clear += p.picture->rgba[i] < 255 ? 1 : 0;
    EXPECT_EQ(clear, 0u) << "pixels not fully opaque";
  }
  // Slots with no default still say so.
  dl::log::clearTail();
  EXPECT_EQ(answer(9, "9_QZT_"), "");
  EXPECT_TRUE(dl::log::contains("callImgArr: slot '9' has no default picture"));
}

}  // namespace
}  // namespace game
