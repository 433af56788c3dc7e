/*
 * Translates channels and platforms to and from text. Two tables hold the names in enum order, so
 * a value is also its index: the name functions look it up, and the parse functions share
 * parseEnum and cast the index it finds back to the enum.
 */
#include "game/host/Channel.h"

#include <array>
#include <charconv>

namespace game {
namespace {

// Entry 7 is "oppo" because Channel::oppo is 7. A new channel needs its name at the matching place
// and a larger array size.
constexpr std::array<const char*, 27> kChannels{
    "Null",        "vivo",       "huawei",     "huawei_o",     "huawei_blank", "test",         "xiaomi",
    "oppo",        "honor",      "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",     "vivo_o_rpk",
    "oppo_rpk",    "oppo_o_rpk", "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk", "honor_rpk",
    "honor_o_rpk", "google",     "g233",       "wx",           "ohmo",         "other"};
constexpr std::array<const char*, 8> kPlatforms{"Android", "Ios",   "WebGL", "Ohmo",
                                                "Rpk",     "Ohter", "Pc",    "Null"};

template <std::size_t N>
std::optional<int> parseEnum(std::string_view text, const std::array<const char*, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  // For channels "7" gives 7, while "27" lies past the last entry and "7x" is not used up to its
  // end, so both give nothing.
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (!text.empty() && ec == std::errc() && p == text.data() + text.size() && v >= 0 &&
      v < static_cast<int>(N))
    return v;
  return std::nullopt;
}

}  // namespace

const char* channelName(Channel c) {
  // A negative value becomes a huge unsigned one, so the single comparison below covers both ends.
  const auto i = static_cast<std::size_t>(c);
  return i < kChannels.size() ? kChannels[i] : "?";
}

const char* platformName(Platform p) {
  const auto i = static_cast<std::size_t>(p);
  return i < kPlatforms.size() ? kPlatforms[i] : "?";
}

std::optional<Channel> parseChannel(std::string_view text) {
  auto v = parseEnum(text, kChannels);
  return v ? std::optional<Channel>(static_cast<Channel>(*v)) : std::nullopt;
}

std::optional<Platform> parsePlatform(std::string_view text) {
  auto v = parseEnum(text, kPlatforms);
  return v ? std::optional<Platform>(static_cast<Platform>(*v)) : std::nullopt;
}

}  // namespace game
