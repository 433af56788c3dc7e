/*
 * Receives the host's replies and pushes, turns their text into values and hands these to waiting
 * handlers or to components in the scene. One instance outlives scene changes and keeps the
 * channel settings and the waiting handlers: single slots for plain, text and path replies, queues
 * for channel and image replies. A handler is taken out before it is called, so it can register
 * the next request itself. Ad pushes have no waiter and go straight to a view found in the world.
 */
#include "game/host/ClientIdeMessage.h"

#include <nlohmann/json.hpp>

#include "engine/core/Base64.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/Strings.h"
#include "engine/core/World.h"
#include "game/host/ADCanvasIconInfo.h"
#include "game/host/ADCanvasInfo.h"
#include "game/host/ChannelObj.h"
#include "game/host/NativeAdData.h"

namespace game {

// Messages are addressed by these strings, so a renamed method must keep its string here.
DL_REGISTER_COMPONENT(ClientIdeMessage, dl::Behaviour) {
  t.field("customizeImgArr", &ClientIdeMessage::customizeImgArr);
  t.message("callMsg", &ClientIdeMessage::callMsg);
  t.message("callFail", &ClientIdeMessage::callFail);
  t.message("callChannel", &ClientIdeMessage::callChannel);
  t.message("callImgArr", &ClientIdeMessage::callImgArr);
  t.message("callYSVal", &ClientIdeMessage::callYSVal);
  t.message("callAbPath", &ClientIdeMessage::callAbPath);
  t.message("callSHowPP", &ClientIdeMessage::callSHowPP);
  t.message("callAcceptOperate", &ClientIdeMessage::callAcceptOperate);
  t.message("callNaviteData", &ClientIdeMessage::callNaviteData);
  t.message("callIconNaviteData", &ClientIdeMessage::callIconNaviteData);
  t.message("hideNavite", &ClientIdeMessage::hideNavite);
  t.message("hideIconNavite", &ClientIdeMessage::hideIconNavite);
  t.message("IconSetActive", &ClientIdeMessage::IconSetActive);
  t.message("abMask", &ClientIdeMessage::abMask);
}

namespace {

// Calls `method` on the first active component of the named type; false when there is none.
// Scene controllers are found by type name so the receiver does not depend on them.
bool callOnScene(dl::World& world, const char* typeName, const char* method, const dl::MessageArg& arg = {}) {
  const dl::TypeInfo* type = dl::TypeRegistry::instance().find(typeName);
  if (!type) return false;
  dl::Component* found = nullptr;
  world.forEachObject([&](dl::SceneObject& o) {
    // The walk over the objects is not stopped early; this test keeps the first match from being
    // replaced by a later one.
    if (!found) found = o.getComponent(*type);
  });
  return found && world.callMethod(*found, dl::MessageId(method), arg);
}

}  // namespace

void ClientIdeMessage::onCreate() {
  // A second receiver, as when its scene loads again, leaves before resetChannel and the ready
  // call, so the first keeps its place as Instance.
  if (Instance && Instance != this) {
    dl::log::info("销毁自身");
    world().destroy(object());
    return;
  }
  dl::log::info("赋值自身instance");
  Instance = this;
  world().dontDestroyOnLoad(object());
  resetChannel();
  // Sent last: Instance is set and the settings are cleared, so a reply that comes at once finds
  // its receiver and is not wiped by the reset.
  ClientIdeSystem::Control("onReady");
}

void ClientIdeMessage::onDestroy() {
  // A destroyed duplicate must not clear the pointer to the surviving receiver.
  if (Instance == this) Instance = nullptr;
}

void ClientIdeMessage::resetChannel() {
  initChannel = Channel::Null;
  mail.clear();
  showMail = moreGames = ysclBtn = showAdIcon = showLogout = showExit = showAdView = showAdIconView =
      showSideCard = false;
  entranceArr.clear();
  platform = Platform::Null;
  safeSize = 0;
}

ChannelObj ClientIdeMessage::currentChannel() const {
  return ChannelObj(initChannel, platform, mail, moreGames, ysclBtn, showMail, showAdIcon, showLogout,
                    showExit, showSideCard, safeSize, entranceArr);
}

void ClientIdeMessage::callMsg(const std::string& s) {
  dl::log::info("接收成功");
  if (s.empty() || !Action) return;  // an empty reply leaves the handler waiting
  BoolHandler h = std::move(Action);
  // Cleared before the call, not after it, so that a handler which registers a new one does not
  // lose it.
  Action = nullptr;
  h(true);
}

void ClientIdeMessage::callFail(const std::string& s) {
  dl::log::info("err：{}", s);
  // Unlike callMsg, an empty text still answers the handler here, with false.
  if (!Action) return;
  BoolHandler h = std::move(Action);
  Action = nullptr;
  h(false);
}

void ClientIdeMessage::callChannel(const std::string& text) {
  using nlohmann::json;
  json j;
  if (text.empty()) {
    dl::log::info("使用默认参数");
  } else {
    // Depth is checked before parsing, so text nested too deeply does not reach the parser and j
    // stays null.
    if (auto deep = dl::checkJsonDepth(text))
      dl::log::warn("callChannel: {}: {}", deep->pointer, deep->expected);
    else
      j = json::parse(text, nullptr, false);
    // With exceptions turned off, bad text parses to a discarded value. That, a null j from the
    // depth check and valid JSON such as a bare number end up here.
    if (j.is_discarded() || !j.is_object()) {
      // Not settings at all: keep what is stored, as for an empty reply.
      dl::log::warn("callChannel: the reply is not a JSON object; keeping the stored settings");
      // A null j skips the block below but still reaches the queue, so the waiter is answered with
      // the stored settings.
      j = json();
    }
  }
  if (j.is_object()) {
    // A missing key and one of the wrong type both give the default, so one bad field does not
    // reject the whole reply.
    auto str = [&](const char* key) -> std::optional<std::string> {
      if (!j.contains(key)) return std::nullopt;
      if (j[key].is_string()) return j[key].get<std::string>();
      dl::log::warn("callChannel: '{}' is not a string; using its default", key);
      return std::nullopt;
    };
    auto flag = [&](const char* key) {
      if (!j.contains(key)) return false;
      if (j[key].is_boolean()) return j[key].get<bool>();
      dl::log::warn("callChannel: '{}' is not true or false; using false", key);
      return false;
    };
    // Applied in this order; a bad enumeration name stops here, keeping what came before.
    Channel ch = Channel::Null;
    // An object replaces the settings and does not merge with them: without "channelName" the
    // channel becomes Null, whatever was stored.
    if (auto name = str("channelName")) {
      auto parsed = parseChannel(*name);
      if (!parsed) {
        dl::log::error("callChannel: '{}' is not a channel", *name);
        // Returns before the queue, so the waiting handler stays in front for a later reply.
        return;
      }
      ch = *parsed;
    }
    initChannel = ch;
    mail = str("mail").value_or("");
    moreGames = flag("moreGames");
    ysclBtn = flag("ysclBtn");
    showMail = flag("showMail");
    showAdIcon = flag("showAdIcon");
    showExit = flag("showExit");
    showLogout = flag("showLogout");
    showSideCard = flag("showSideCard");
    Platform pf = Platform::Null;
    if (auto name = str("platform")) {
      auto parsed = parsePlatform(*name);
      if (!parsed) {
        dl::log::error("callChannel: '{}' is not a platform", *name);
        // By now the channel, mail and flags are the new ones, while platform, safeSize and
        // entranceArr keep their old values. The waiter stays queued here too.
        return;
      }
      pf = *parsed;
    }
    platform = pf;
    safeSize = 0;
    if (j.contains("safeSize")) {
      const json& v = j["safeSize"];
      // The range is tested as long long before narrowing to int, so 3000000000 is refused and not
      // cut down. A fraction such as 44.5 is no integer and gives 0 as well.
      if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 100000)
        safeSize = v.get<int>();
      else
        dl::log::warn("callChannel: 'safeSize' is not a pixel count; using 0");
    }
    entranceArr.clear();
    if (auto e = str("entrance")) {
      // "true_FALSE_x" gives true, false, false: an unreadable part still takes its place, so the
      // entries after it do not shift.
      for (const std::string& token : dl::split(*e, '_')) {
        const std::string t = dl::toLower(token);
        if (t == "true") {
          entranceArr.push_back(true);
        } else if (t == "false") {
          entranceArr.push_back(false);
        } else {
          dl::log::error("无法将字符串 '{}' 转换为布尔值", token);
          entranceArr.push_back(false);
        }
      }
    }
  }
  // One reply serves one waiter, the oldest. A reply nobody waits for has still updated the stored
  // settings.
  if (ActionCh.empty()) return;
  ChannelHandler h = std::move(ActionCh.front());
  ActionCh.pop_front();
  if (h) h(currentChannel());
}

void ClientIdeMessage::callImgArr(const std::string& s) {
  // For "3_QZT_abcd" sep is 1, the slot text is "3" and the data starts at 1 + 5 = 6, giving
  // "abcd". Without the separator the whole text is the slot and the data is empty, which leads to
  // the default picture.
  const std::size_t sep = s.find("_QZT_");
  const std::string slotText = s.substr(0, sep);
  const std::string data = sep == std::string::npos ? "" : s.substr(sep + 5);
  int slot = 0;
  try {
    // stoi throws on text without a leading number and on overflow; slot 0 then stands for no
    // default picture.
    slot = std::stoi(slotText);
  } catch (...) {
    slot = 0;
  }
  std::string sprite;
  bool fromHost = false;
  if (!data.empty()) {
    auto bytes = dl::decodeBase64(data);
    dl::PictureRegistry* pictures = world().service<dl::PictureRegistry>();
    std::string error;
    // The key depends on the slot alone, so pictures sent for the same slot share one name.
    const std::string key = "host/CustomizeImg" + std::to_string(slot);
    if (!bytes) {
      dl::log::warn("callImgArr: slot {}: the picture is not base64", slotText);
    } else if (!pictures) {
      dl::log::warn("callImgArr: slot {}: no picture decoder", slotText);
    } else if (!pictures->addEncoded(key, *bytes, error)) {
      dl::log::warn("callImgArr: slot {}: not a picture ({})", slotText, error);
    } else {
      sprite = key;
      fromHost = true;
    }
  }
  if (!fromHost) {
    dl::log::info("没有自定义图片使用默认参数");
    // Slots count from 1: with three defaults, slot 3 takes index 2, while 0 and 4 leave sprite
    // empty. The handler is still called then, with the empty name.
    if (slot >= 1 && slot <= static_cast<int>(customizeImgArr.size()))
      sprite = customizeImgArr[static_cast<std::size_t>(slot - 1)];
    else
      dl::log::warn("callImgArr: slot '{}' has no default picture", slotText);
  }
  // The two lists run in parallel by index; this gives each handler a slot record before the loops
  // below index them together.
  ActionIMGSlot.resize(ActionIMG.size());
  // Runs backwards so that an erase does not move entries still to be checked. Waiters whose owner
  // has expired are dropped before matching.
  for (std::size_t i = ActionIMG.size(); i-- > 0;)
    if (ActionIMGSlot[i].owned && ActionIMGSlot[i].owner.expired()) {
      ActionIMG.erase(ActionIMG.begin() + static_cast<std::ptrdiff_t>(i));
      ActionIMGSlot.erase(ActionIMGSlot.begin() + static_cast<std::ptrdiff_t>(i));
    }
  if (ActionIMG.empty()) return;
  // The reply names its slot: it goes to the first handler that asked for that slot, so a
  // waiter whose screen has gone cannot take another screen's picture. Unmatched replies go
  // to the oldest waiter.
  std::size_t at = 0;
  // Slots are compared as text, so a reply for "03" does not match a request for "3".
  for (std::size_t i = 0; i < ActionIMGSlot.size(); ++i)
    if (ActionIMGSlot[i].slot == slotText) {
      at = i;
      break;
    }
  ImageHandler h = std::move(ActionIMG[at]);
  // Both lists lose the same index, and before the call, since the handler may ask for another
  // picture.
  ActionIMG.erase(ActionIMG.begin() + static_cast<std::ptrdiff_t>(at));
  ActionIMGSlot.erase(ActionIMGSlot.begin() + static_cast<std::ptrdiff_t>(at));
  if (h) h(sprite);
}

void ClientIdeMessage::callYSVal(const std::string& t) {
  // An empty text is logged but still delivered, so the waiter is not left hanging.
  if (t.empty()) dl::log::info("没有接收到参数");
  if (!ActionString) return;
  StringHandler h = std::move(ActionString);
  ActionString = nullptr;
  h(t);
}

void ClientIdeMessage::callAbPath(const std::string& list) {
  std::vector<std::string> paths = dl::split(list, ',');
  if (!ActionAb) return;
  StringListHandler h = std::move(ActionAb);
  ActionAb = nullptr;
  h(paths);
}

void ClientIdeMessage::callSHowPP(const std::string& j) {
  // The exact text "jump" opens the game; other text, empty included, shows the privacy scene.
  const char* method = j == "jump" ? "openGame" : "showPPScene";
  if (!callOnScene(world(), "JPrivacyPolicy", method)) dl::log::warn("callSHowPP: no privacy scene");
}

void ClientIdeMessage::callAcceptOperate(const std::string& type) {
  if (!callOnScene(world(), "JOperateFunction", "AcceptOperate", type))
    dl::log::warn("callAcceptOperate: no JOperateFunction in the scene");
}

void ClientIdeMessage::callNaviteData(const std::string& json) {
  dl::log::info("接受到调用命令================>");
  const std::optional<QZTNaviteAdData> data = parseNativeAdData(json);
  // Data that cannot be parsed leaves the view as it is, so an ad already drawn stays.
  if (!data) {
    dl::log::info("原生加载失败");
    return;
  }
  if (ADCanvasInfo* view = world().findObjectOfType<ADCanvasInfo>())
    view->ShowData(*data);
  else
    dl::log::info("请添加广告预制体");
}

void ClientIdeMessage::callIconNaviteData(const std::string& json) {
  // Same path as callNaviteData but with the icon view's type, so the two ads are filled and
  // closed separately.
  const std::optional<QZTNaviteAdData> data = parseNativeAdData(json);
  if (!data) {
    dl::log::info("原生ICON加载失败");
    return;
  }
  if (ADCanvasIconInfo* view = world().findObjectOfType<ADCanvasIconInfo>())
    view->ShowData(*data);
  else
    dl::log::info("请添加广告预制体");
}

void ClientIdeMessage::hideNavite() {
  if (ADCanvasInfo* view = world().findObjectOfType<ADCanvasInfo>())
    view->Close();
  else
    dl::log::info("请添加广告预制体");
}

void ClientIdeMessage::hideIconNavite() {
  if (ADCanvasIconInfo* view = world().findObjectOfType<ADCanvasIconInfo>())
    view->Close();
  else
    dl::log::info("请添加ICON广告预制体");
}

void ClientIdeMessage::IconSetActive(const std::string& s) {
  // The test behind this is exact: "true" shows the icon, while "True", "1" or an empty text hides
  // it.
  if (ADCanvasIconInfo* view = world().findObjectOfType<ADCanvasIconInfo>())
    view->SetShown(s == "true");
  else
    dl::log::info("请添加ICON广告预制体");
}

// The host's text is ignored and Show is called with an empty argument.
void ClientIdeMessage::abMask(const std::string&) {
  if (!callOnScene(world(), "JADMask", "Show")) dl::log::warn("abMask: no JADMask in the scene");
}

}  // namespace game
