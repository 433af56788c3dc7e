/*
 * Answers the game's host commands from files in the host folder. send() picks a branch by command
 * name, and answers go back as messages that reply() posts to the bridge's default receiver. JSON
 * files are read under a size bound and checked for depth before they are parsed. A rewarded video
 * is answered later: by the front end's callback, or by the countdown in update() when no front
 * end is set.
 */
#include "engine/app/DesktopHost.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Base64.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace dl {
namespace fs = std::filesystem;

namespace {

bool isVideo(const std::string& c) {
  return c == "ADShowVideo" || c == "TestADShowVideo";
}

}  // namespace

// An empty data folder leaves hostDir_ empty, which turns file access off: reads give "" and the
// channel settings fall back to the defaults.
DesktopHost::DesktopHost(HostBridge& bridge, const std::string& dataDir)
    : bridge_(bridge), hostDir_(dataDir.empty() ? "" : dataDir + "/host") {}

std::string DesktopHost::defaultChannelSettings() {
  nlohmann::json j = {
      {"channelName", "test"}, {"platform", "Pc"}, {"mail", ""},
      {"moreGames", true},     {"ysclBtn", true},  {"showMail", true},
      {"showAdIcon", true},    {"showExit", true}, {"showLogout", true},
      {"showSideCard", true},  {"safeSize", 0},    {"entrance", "true_true_true_true_true_true"}};
  return j.dump(2);
}

std::string DesktopHost::readHostFile(const std::string& name) const {
  if (hostDir_.empty()) return {};
  std::error_code ec;
  // A missing file is a normal case and gives "" without a warning; only a file that exists but
  // cannot be read is logged.
  if (!fs::exists(hostDir_ + "/" + name, ec)) return {};
  // A device or a pipe would never end reading; a huge file would only be cut by the bridge.
  DataFileRead read = readDataFile(hostDir_, name, HostBridge::kMaxReplyBytes);
  if (!read.text) {
    log::warn("desktop host: {}: {}; ignored", read.path, read.error);
    return {};
  }
  return std::move(*read.text);
}

namespace {

// Host JSON files are edited by hand: one nested past the bound is refused before it is parsed
// and never passed on to the game.
bool tooDeep(const std::string& path, const std::string& text) {
  const auto deep = checkJsonDepth(text);
  if (deep) log::warn("desktop host: {}: {}: {}; ignored", path, deep->pointer, deep->expected);
  return deep.has_value();
}

}  // namespace

std::string DesktopHost::fullAddress(const std::string& address) const {
  // Empty addresses, addresses with a scheme, data: addresses and absolute paths are returned
  // unchanged. Only a relative one such as "ads/a.png" gets the host folder in front.
  if (address.empty() || hostDir_.empty() || address.find("://") != std::string::npos ||
      address.rfind("data:", 0) == 0 || fs::path(address).is_absolute())
    return address;
  // A relative address names a file of the host folder and never one outside it.
  if (!safeRelativePath(address)) {
    log::warn("desktop host: address '{}' leaves {}; ignored", address, hostDir_);
    return {};
  }
  return hostDir_ + "/" + address;
}

std::string DesktopHost::nativeData(const std::string& name) const {
  std::string text = readHostFile(name);
  if (text.empty() || tooDeep(hostDir_ + "/" + name, text)) return {};
  // Parsing without exceptions yields a discarded value on bad JSON, so the next line can return
  // the original text untouched.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("adList") || !j["adList"].is_array()) return text;
  for (nlohmann::json& ad : j["adList"]) {
    if (!ad.is_object()) continue;
    for (const char* key : {"icon", "logoUrl"})
      if (ad.contains(key) && ad[key].is_string()) ad[key] = fullAddress(ad[key].get<std::string>());
    for (const char* key : {"imgUrlList", "videoUrlList"}) {
      if (!ad.contains(key) || !ad[key].is_array()) continue;
      for (nlohmann::json& a : ad[key])
        if (a.is_string()) a = fullAddress(a.get<std::string>());
    }
  }
  return j.dump();
}

std::string DesktopHost::channelSettings() {
  std::string text = readHostFile("channel.json");
  // Defaults are written only when no file exists. One that is there but empty or unreadable is
  // kept, and the defaults are then used in memory.
  if (text.empty() && !hostDir_.empty()) {
    std::error_code ec;
    fs::create_directories(hostDir_, ec);
    const std::string path = hostDir_ + "/channel.json";
    if (!fs::exists(path, ec)) {
      std::ofstream(path) << defaultChannelSettings() << "\n";
      log::info("desktop host: wrote default channel settings to {}", path);
    }
    text = readHostFile("channel.json");
  }
  // Text nested too deeply becomes a discarded value, so it takes the same fallback as text that
  // does not parse.
  const nlohmann::json j = tooDeep(hostDir_ + "/channel.json", text)
                               ? nlohmann::json(nlohmann::json::value_t::discarded)
                               : nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::warn("desktop host: {}/channel.json is not a JSON object; using the defaults", hostDir_);
    // Parsing and dumping again turns the indented defaults into the compact form that a good file
    // is also returned in.
    return nlohmann::json::parse(defaultChannelSettings()).dump();
  }
  return j.dump();
}

void DesktopHost::reply(const std::string& method, const std::string& argument) {
  bridge_.post({bridge_.defaultReceiver(), method, argument});
}

void DesktopHost::send(const std::string& command, const std::string& argument) {
  if (command == "onChannelInfo") {
    reply("callChannel", channelSettings());
  } else if (isVideo(command)) {
    if (frontEnd_) {
      // The callback runs after send() has returned, so it keeps its own copy of the argument. It
      // also holds this host, which must still exist when the video ends.
      frontEnd_->showVideo(argument, kVideoSeconds, [this, argument](bool watched) {
        if (watched)
          reply("callMsg", argument.empty() ? "watched" : argument);
        else
          reply("callFail", "closed");
      });
    } else {
      // One countdown serves all videos: a second request while one is running starts the time
      // again, and a single reply follows.
      pendingVideo_ = kVideoSeconds;
      log::info("desktop host: video '{}' plays for {} s", argument, kVideoSeconds);
    }
  } else if (command == "ADShowAlert") {
    if (frontEnd_) frontEnd_->showToast(argument, kToastSeconds);
    log::info("toast: {}", argument);
  } else if (command == "CustomizeImg") {
    // A reply is sent in every case, since an empty picture part means "none". Slot "1" tries
    // splash1.png, then .jpg, then .jpeg, and answers "1_QZT_" followed by the first non-empty
    // file in Base64.
    std::string encoded;
    // The slot becomes part of a file name: only a small number may.
    const bool slot = !argument.empty() && argument.size() <= 2 &&
                      argument.find_first_not_of("0123456789") == std::string::npos;
    if (!slot) log::warn("desktop host: CustomizeImg slot '{}' is not a slot number", argument.substr(0, 40));
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
      if (!slot) break;
      const std::string bytes = readHostFile("splash" + argument + ext);
      if (!bytes.empty()) {
        encoded = encodeBase64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        break;
      }
    }
    reply("callImgArr", argument + "_QZT_" + encoded);
  } else if (command == "YinSiZhengCeVal") {
    const std::string text = readHostFile("privacy.txt");
    reply("callYSVal", text.empty() ? "-1" : text);
  } else if (command == "onVibrateShort" || command == "onVibrateLong") {
    log::info("vibrate {}", command == "onVibrateShort" ? "short" : "long");
  } else if (command == "ADShowQuit") {
    log::info("desktop host: quit");
    if (quit_) quit_();
  } else if (command == "ADShowNative" || command == "TestADShowNative") {
    const std::string data = nativeData("native.json");
    // Without usable data no message is sent, unlike the privacy text, which has a fallback
    // answer.
    if (!data.empty()) reply("callNaviteData", data);
  } else if (command == "showIconNavtive") {
    const std::string data = nativeData("native-icon.json");
    if (!data.empty()) reply("callIconNaviteData", data);
  } else {
    log::debug("desktop host: {} {}", command, argument);
  }
}

void DesktopHost::update(World& world) {
  if (frontEnd_) frontEnd_->update(world);
  // A negative value means that no video is pending; the field returns to -1 after the reply so
  // that it is sent once.
  if (pendingVideo_ < 0) return;
  // Unscaled time keeps the countdown going while the game is paused. At 0.5 s a frame, the 5 s
  // run out on the tenth update.
  pendingVideo_ -= static_cast<float>(world.time().unscaledDeltaTime);
  if (pendingVideo_ <= 0) {
    pendingVideo_ = -1.0f;
    reply("callMsg", "watched");
  }
}

}  // namespace dl
