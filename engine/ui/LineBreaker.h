#pragma once
// Where a text's lines end. '\n' always ends one. With a wrap width, a line also ends where
// the next character would overflow it: after the spaces between words, or between wide (CJK)
// characters, which may part anywhere except before closing punctuation or after opening
// punctuation. A word longer than the whole line breaks between its letters. Spaces at the end
// of a line hang: they do not count toward its width.
#include <cstddef>
#include <string_view>
#include <vector>

namespace dl {

struct TextLine {
  std::size_t begin = 0;  // byte range of the line's characters, hanging spaces excluded
  std::size_t end = 0;
  float width = 0.0f;
  bool operator==(const TextLine&) const = default;
};

class AdvanceSource {
 public:
  virtual ~AdvanceSource() = default;
  virtual float advance(char32_t cp) = 0;
};

// Fills `lines` (cleared first); an empty text has no lines. wrapWidth <= 0: no wrapping.
void breakLines(std::string_view text, float wrapWidth, AdvanceSource& advances,
                std::vector<TextLine>& lines);

// Characters laid out one em wide that lines may part between (CJK ideographs, kana, Hangul,
// full-width forms).
bool isWideChar(char32_t cp);
// Spaces (space, tab, ideographic space): lines part after them and they hang at a line end.
bool isSpaceChar(char32_t cp);

}  // namespace dl
