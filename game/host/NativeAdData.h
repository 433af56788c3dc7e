#pragma once
// Native-ad data as the host sends it (JSON; keys are the field names).
#include <optional>
#include <string>
#include <vector>

namespace game {

struct QZTNaviteAdItem {
  std::string adId, title, desc, source, icon;
  std::vector<std::string> imgUrlList, videoUrlList, videoRatio;
  std::string logoUrl, clickBtnTxt;
  int creativeType = 0;
  int interactionType = 0;
};

struct QZTADConfig {
  bool closeBgBtn = false, isTest = false, isTextBtn = false;
  int closeBtnWidth = 0, closeBtnHeight = 0, closePosX = 0, closePosY = 0;
};

struct QZTIconAd {
  int type = 0;
  std::string horizontal, vertical;
  int horizontal_num = 0, vertical_num = 0;
};

struct QZTNaviteAdData {
  std::vector<QZTNaviteAdItem> adList;
  int code = 0;
  QZTADConfig config;
  QZTIconAd icon;
};

// Nothing when the text is not a JSON object; keys of the wrong type keep their defaults
// (and are logged).
std::optional<QZTNaviteAdData> parseNativeAdData(const std::string& json);

}  // namespace game
