// Host replies: any method name and argument is handled or logged, never a crash or a hang.
// The world holds what the replies reach: the native-ad views from their templates (drawn
// with the real UI), the privacy text view, the settings view and a mask. The first byte picks
// the reply; two of its values wrap the rest into native-ad data that passes the code check,
// so the fuzzer spends its time in the views rather than in finding "code": 200.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPictures.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/host/AdShowView.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ClientIdeSystem.h"
#include "game/host/JADMask.h"
#include "game/host/JPrivacyPolicy.h"

namespace {

class NullHost : public dl::HostTransport {
 public:
  void send(const std::string&, const std::string&) override {}
};

using dl::UiPictures;

const char* kReplies[] = {
    "callMsg",    "callFail",       "callChannel",       "callImgArr",     "callYSVal",
    "callAbPath", "callSHowPP",     "callAcceptOperate", "callNaviteData", "callIconNaviteData",
    "hideNavite", "hideIconNavite", "IconSetActive",     "abMask"};
constexpr std::size_t kReplyCount = sizeof kReplies / sizeof *kReplies;

// Native-ad data around the fuzzed bytes: the layout, config numbers and texts come from them.
std::string wrappedAd(const std::uint8_t* d, std::size_t n) {
  auto at = [&](std::size_t i) { return i < n ? static_cast<int>(d[i]) : 0; };
  const std::string text(reinterpret_cast<const char*>(d), n);
  nlohmann::json ad = {{"adId", text.substr(0, 8)},
                       {"title", text},
                       {"desc", text},
                       {"source", text},
                       {"clickBtnTxt", text},
                       {"creativeType", at(0) % 6},
                       {"imgUrlList", {text, text}},
                       {"icon", text},
                       {"logoUrl", "/dev/zero"}};
  nlohmann::json config = {{"closeBgBtn", (at(1) & 1) != 0}, {"isTest", (at(1) & 2) != 0},
                           {"isTextBtn", (at(1) & 4) != 0},  {"closeBtnWidth", (at(2) - 128) * 1000},
                           {"closeBtnHeight", at(3) * 4},    {"closePosX", (at(4) - 128) << 20},
                           {"closePosY", at(5) - 128}};
  nlohmann::json icon = {{"horizontal", at(6) & 1 ? "left" : "right"},
                         {"vertical", at(6) & 2 ? "top" : text},
                         {"horizontal_num", (at(7) - 128) << 24},
                         {"vertical_num", at(8)}};
  return nlohmann::json{{"code", 200}, {"adList", {ad}}, {"config", config}, {"icon", icon}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One world for the whole run: opening the CJK font and reading the templates for every input
// would leave little time for the inputs. Each input builds its objects afresh and removes them.
struct Stage {
  dl::Screen screen;
  dl::PlatformEventQueue queue;
  dl::World world;
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
  dl::UiSystem ui{world};
  UiPictures pictures{ui};
  dl::HostBridge bridge{world};
  NullHost host;
  Stage() {
    world.provide<dl::Screen>(&screen);
    world.provide<dl::PlatformEventQueue>(&queue);
    world.provide<dl::PictureRegistry>(&pictures);
    bridge.setTransport(&host);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Stage* stage = [] {
    dl::log::setConsoleEnabled(false);
    game::registerGameTypes();
    return new Stage;  // lives to the end of the run
  }();
  if (size == 0) return 0;
  dl::World& world = stage->world;
  dl::HostBridge& bridge = stage->bridge;
  game::ClientIdeSystem::UseBridge(&bridge);
  std::vector<dl::SceneObject*> made;
  dl::SceneObject& receiver = world.createObject("ClientIdeMessage");
  receiver.addComponent<game::ClientIdeMessage>().customizeImgArr = {"a", "b"};
  made.push_back(&receiver);
  made.push_back(stage->res.instantiate("UI/ADCanvasInfo"));
  made.push_back(stage->res.instantiate("UI/ADCanvasIconInfo"));
  dl::SceneObject& details = world.createObject("Details");
  auto& pp = details.addComponent<game::JPPDetails>();
  pp.View = &world.createObject("View", &details.transform());
  pp.contetText = &world.createObject("Text", &details.transform()).addComponent<dl::Text>();
  pp.scrollView = &details.addComponent<dl::ScrollRect>();
  made.push_back(&details);
  dl::SceneObject& settings = world.createObject("Settings");
  settings.setActive(false);
  auto& view = settings.addComponent<game::AdShowView>();
  view.emailText = &world.createObject("Email", &settings.transform()).addComponent<dl::Text>();
  settings.setActive(true);
  made.push_back(&settings);
  dl::SceneObject& mask = world.createObject("Mask");
  auto& m = mask.addComponent<game::JADMask>();
  m.View = &world.createObject("MaskView", &mask.transform());
  m.setEnabled(false);  // stays up for abMask
  made.push_back(&mask);
  world.tick(0.02);  // first frames: the settings view asks for its channel

  // Keep handlers waiting so replies reach them.
  game::ClientIdeSystem::Control("ADShowVideo", "x", [](bool) {});
  game::ClientIdeSystem::Control("onChannelInfo", game::ChannelHandler([](const game::ChannelObj&) {}));
  game::ClientIdeSystem::Control("CustomizeImg", 1, game::ImageHandler([](const std::string&) {}));
  pp.show();
  const std::string arg(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t pick = data[0] % (kReplyCount + 2);
  if (pick < kReplyCount)
    bridge.post({"ClientIdeMessage", kReplies[pick], arg});
  else
    bridge.post({"ClientIdeMessage", pick == kReplyCount ? "callNaviteData" : "callIconNaviteData",
                 wrappedAd(data + 1, size - 1)});
  bridge.post({"ClientIdeMessage", "IconSetActive", "true"});
  world.tick(0.02);
  stage->ui.buildQuads();  // lays out and draws what the replies left

  for (dl::SceneObject* o : made)
    if (o) world.destroy(*o);
  world.tick(0.02);
  bridge.takeSent();
  game::ClientIdeSystem::UseBridge(nullptr);
  return 0;
}
