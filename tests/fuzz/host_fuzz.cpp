// Host replies: any method name and argument is handled or logged, never a crash.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "game/GameTypes.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"

namespace {

class NullHost : public dl::HostTransport {
 public:
  void send(const std::string&, const std::string&) override {}
};

const char* kReplies[] = {"callMsg",        "callFail",           "callChannel", "callImgArr",   "callYSVal",
                          "callAbPath",     "callSHowPP",         "callAcceptOperate", "callNaviteData",
                          "callIconNaviteData", "hideNavite",     "hideIconNavite", "IconSetActive", "abMask"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    dl::log::setConsoleEnabled(false);
    game::registerGameTypes();
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  dl::World world;
  dl::HostBridge bridge(world);
  NullHost host;
  bridge.setTransport(&host);
  game::ClientIdeSystem::UseBridge(&bridge);
  world.createObject("ClientIdeMessage").addComponent<game::ClientIdeMessage>().customizeImgArr = {"a", "b"};
  // Keep handlers waiting so replies reach them.
  game::ClientIdeSystem::Control("ADShowVideo", "x", [](bool) {});
  game::ClientIdeSystem::Control("onChannelInfo", game::ChannelHandler([](const game::ChannelObj&) {}));
  game::ClientIdeSystem::Control("CustomizeImg", 1, game::ImageHandler([](const std::string&) {}));
  const std::string arg(reinterpret_cast<const char*>(data) + 1, size - 1);
  bridge.post({"ClientIdeMessage", kReplies[data[0] % (sizeof kReplies / sizeof *kReplies)], arg});
  world.tick(0.02);
  game::ClientIdeSystem::UseBridge(nullptr);
  return 0;
}
