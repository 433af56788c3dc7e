/*
 * Text helpers that compare, fold and cut strings without consulting the locale, so results are
 * the same on every machine.
 */
#include "engine/core/Strings.h"

namespace dl {
namespace {

char lowerAscii(char c) {
  // Bytes outside A to Z pass through unchanged, so UTF-8 sequences survive folding.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // "a," yields "a" first, then start equals the text's size, find fails and the empty tail is
    // added.
    out.emplace_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace dl
