#include "engine/data/JsonText.h"

namespace dl {
namespace {

constexpr std::size_t kShownStringBytes = 40;

bool continuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string describeJsonString(const std::string& s) {
  const bool cut = s.size() > kShownStringBytes;
  std::size_t end = s.size();
  if (cut) {
    // Back to a character's first byte, so the text stays valid UTF-8.
    end = kShownStringBytes;
    while (end > 0 && continuationByte(s[end])) --end;
  }
  std::string quoted =
      nlohmann::json(s.substr(0, end)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (cut) quoted.insert(quoted.size() - 1, "...");
  return "string " + quoted;
}

std::string jsonSyntaxError(std::string_view text, std::size_t byte) {
  // The byte the parser stopped at is the one in error; count the lines before it.
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "expected valid JSON; syntax error at line " + std::to_string(line) + ", column " +
         std::to_string(column);
}

}  // namespace dl
