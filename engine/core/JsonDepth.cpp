/*
 * Walks the text once with a stack of the open arrays and objects, whose keys and indexes give the
 * JSON pointer when the bound is passed. Strings are consumed whole, so brackets and commas inside
 * them never count as structure.
 */
#include "engine/core/JsonDepth.h"

#include <vector>

namespace dl {
namespace {

constexpr std::size_t kShownKeyBytes = 64;

struct Level {
  bool object = false;
  bool wantKey = false;  // in an object, the next string is a key
  std::size_t index = 0;
  std::string key;
};

void appendPointerPart(std::string& out, const std::string& key) {
  out += '/';
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
}

}  // namespace

std::optional<JsonDepthError> checkJsonDepth(std::string_view text, int maxDepth) {
  std::vector<Level> levels;
  levels.reserve(static_cast<std::size_t>(maxDepth > 0 ? maxDepth : 0));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const bool isKey = !levels.empty() && levels.back().object && levels.back().wantKey;
      std::string key;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        char k = text[i];
        if (k == '\\' && i + 1 < text.size()) k = text[++i];
        if (isKey && key.size() < kShownKeyBytes) key += k;
      }
      if (isKey) {
        levels.back().key = std::move(key);
        // Until the next comma, a string here is a value and must not replace the key.
        levels.back().wantKey = false;
      }
    } else if (c == '{' || c == '[') {
      // Tested before the push: with maxDepth 2, [1,[2,[ stops at the third bracket with pointer
      // /1/1.
      if (static_cast<int>(levels.size()) >= maxDepth) {
        JsonDepthError e;
        for (const Level& l : levels)
          appendPointerPart(e.pointer, l.object ? l.key : std::to_string(l.index));
        e.expected = "expected at most " + std::to_string(maxDepth) + " levels of nesting, found more";
        return e;
      }
      levels.push_back({c == '{', c == '{', 0, {}});
    } else if (c == '}' || c == ']') {
      // A stray closer is ignored, and bracket kinds are not matched.
      if (!levels.empty()) levels.pop_back();
    } else if (c == ',' && !levels.empty()) {
      if (levels.back().object)
        levels.back().wantKey = true;
      else
        ++levels.back().index;
    }
  }
  return std::nullopt;
}

}  // namespace dl
