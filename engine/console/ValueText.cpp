/*
 * Turns console text into numbers and switches and back, with std::from_chars doing the parsing
 * and a check afterwards that it used up the whole text; refused text gives nullopt.
 */
#include "engine/console/ValueText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/core/Strings.h"

namespace dl {
namespace {

// from_chars refuses a leading '+', which people type.
std::string_view dropPlus(std::string_view text) {
  // The '-' test keeps "+-5" from turning into a valid "-5". A lone "+" stays as it is, and
  // from_chars then refuses it.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<int> parseInt(std::string_view text) {
  text = dropPlus(text);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> parseFloat(std::string_view text) {
  text = dropPlus(text);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars reads "inf" and "nan" without an error, so they have to be refused by value.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> parseBool(std::string_view text) {
  const std::string t = toLower(text);
  if (t == "1" || t == "true" || t == "on" || t == "yes") return true;
  if (t == "0" || t == "false" || t == "off" || t == "no") return false;
  return std::nullopt;
}

std::string formatFloat(float value) {
  return fmt::format("{}", value);
}

}  // namespace dl
