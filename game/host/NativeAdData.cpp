/*
 * Turns the host's JSON text into a QZTNaviteAdData. The text passes a depth check, then a parse
 * that doesn't throw, and then each known key is copied by the read overload that matches the
 * field's type. Fields start at their defaults and a read overwrites them only when the value
 * fits, so one bad key doesn't cost the rest of the reply.
 */
#include "game/host/NativeAdData.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using nlohmann::json;

void read(const json& o, const char* key, std::string& out) {
  // This test must come first: operator[] on a const json object is undefined for a missing key.
  // An absent key is normal and isn't logged, while an explicit null is present and gets the
  // warning.
  if (!o.contains(key)) return;
  if (o[key].is_string())
    out = o[key].get<std::string>();
  else
    dl::log::warn("native ad: '{}' is not a string", key);
}

void read(const json& o, const char* key, int& out) {
  if (!o.contains(key)) return;
  // The range is checked in a wider type before narrowing, so 3000000000 is refused with a warning
  // instead of being cut to a wrong int. 12.0 is refused too, as it parses as a float.
  if (o[key].is_number_integer() && o[key].get<long long>() >= INT32_MIN &&
      o[key].get<long long>() <= INT32_MAX)
    out = o[key].get<int>();
  else
    dl::log::warn("native ad: '{}' is not an integer", key);
}

void read(const json& o, const char* key, bool& out) {
  if (!o.contains(key)) return;
  if (o[key].is_boolean())
    out = o[key].get<bool>();
  else
    dl::log::warn("native ad: '{}' is not true or false", key);
}

void read(const json& o, const char* key, std::vector<std::string>& out) {
  if (!o.contains(key)) return;
  if (!o[key].is_array()) {
    dl::log::warn("native ad: '{}' is not a list", key);
    return;
  }
  // Entries that aren't strings are dropped without a log line, so ["a", 5, "b"] gives two entries
  // and "b" moves to index 1.
  for (const json& e : o[key])
    if (e.is_string()) out.push_back(e.get<std::string>());
}

}  // namespace

std::optional<QZTNaviteAdData> parseNativeAdData(const std::string& text) {
  // Bounded before parsing: a host reply nested thousands deep is refused like broken JSON.
  if (auto deep = dl::checkJsonDepth(text)) {
    dl::log::warn("native ad: {}: {}", deep->pointer, deep->expected);
    return std::nullopt;
  }
  // The false turns exceptions off; broken text comes back as a discarded value, tested on the
  // next line.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  QZTNaviteAdData d;
  read(j, "code", d.code);
  if (j.contains("adList") && j["adList"].is_array()) {
    for (const json& a : j["adList"]) {
      // Skipped entries leave no gap, so adList can be shorter than the host's list. An empty
      // object still adds an item with default fields.
      if (!a.is_object()) continue;
      QZTNaviteAdItem it;
      read(a, "adId", it.adId);
      read(a, "title", it.title);
      read(a, "desc", it.desc);
      read(a, "source", it.source);
      read(a, "icon", it.icon);
      read(a, "imgUrlList", it.imgUrlList);
      read(a, "videoUrlList", it.videoUrlList);
      read(a, "videoRatio", it.videoRatio);
      read(a, "logoUrl", it.logoUrl);
      read(a, "clickBtnTxt", it.clickBtnTxt);
      read(a, "creativeType", it.creativeType);
      read(a, "interactionType", it.interactionType);
      d.adList.push_back(std::move(it));
    }
  }
  if (j.contains("config") && j["config"].is_object()) {
    const json& c = j["config"];
    read(c, "closeBgBtn", d.config.closeBgBtn);
    read(c, "isTest", d.config.isTest);
    read(c, "isTextBtn", d.config.isTextBtn);
    read(c, "closeBtnWidth", d.config.closeBtnWidth);
    read(c, "closeBtnHeight", d.config.closeBtnHeight);
    read(c, "closePosX", d.config.closePosX);
    read(c, "closePosY", d.config.closePosY);
  }
  if (j.contains("icon") && j["icon"].is_object()) {
    const json& c = j["icon"];
    read(c, "type", d.icon.type);
    read(c, "horizontal", d.icon.horizontal);
    read(c, "vertical", d.icon.vertical);
    read(c, "horizontal_num", d.icon.horizontal_num);
    read(c, "vertical_num", d.icon.vertical_num);
  }
  return d;
}

}  // namespace game
