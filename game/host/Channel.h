#pragma once
// The store a build is published to and the platform it runs on, as the host names them.
#include <optional>
#include <string_view>

namespace game {

enum class Channel {
  Null = 0,
  vivo = 1,
  huawei = 2,
  huawei_o = 3,
  huawei_blank = 4,
  test = 5,
  xiaomi = 6,
  oppo = 7,
  honor = 8,
  honor_o = 9,
  douyin = 10,
  douyin_rpk = 11,
  vivo_rpk = 12,
  vivo_o_rpk = 13,
  oppo_rpk = 14,
  oppo_o_rpk = 15,
  xiaomi_rpk = 16,
  xiaomi_o_rpk = 17,
  huawei_rpk = 18,
  huawei_o_rpk = 19,
  honor_rpk = 20,
  honor_o_rpk = 21,
  google = 22,
  g233 = 23,
  wx = 24,
  ohmo = 25,
  other = 26,
};

enum class Platform { Android = 0, Ios = 1, WebGL = 2, Ohmo = 3, Rpk = 4, Ohter = 5, Pc = 6, Null = 7 };

const char* channelName(Channel c);
const char* platformName(Platform p);
// By exact name ("oppo_rpk"), or by the decimal number of a defined value ("7").
std::optional<Channel> parseChannel(std::string_view text);
std::optional<Platform> parsePlatform(std::string_view text);

}  // namespace game
