#pragma once
// A nesting bound checked on JSON text before any tree is built: the JSON library, the builders
// and every walk over a tree recurse per level, so a file nested many thousands deep would
// exhaust the stack, and per-level copies of pointers would grow memory with the square.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dl {

// Deeper than any data the game ships (scenes nest objects a few levels, fields a few more).
inline constexpr int kMaxJsonDepth = 128;

struct JsonDepthError {
  std::string pointer;   // JSON pointer of the first array or object past the bound
  std::string expected;  // "expected at most 128 levels of nesting, found more"
};

// Scans `text` (well-formed or not: syntax is left to the parser) in one pass with memory
// bounded by `maxDepth`. Empty when no array or object sits deeper than `maxDepth` levels.
std::optional<JsonDepthError> checkJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace dl
