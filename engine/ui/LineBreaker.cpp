/*
 * Splits UTF-8 text into lines greedily, in one pass. For each character it notes the latest place
 * where the line may part, along with the pen and content width there; when a non-space character
 * would overflow, the line is closed at that place or, failing that, right before the character.
 * Line ranges are byte offsets into the given text, not character counts.
 */
#include "engine/ui/LineBreaker.h"

#include <algorithm>
#include <iterator>

#include "engine/ui/Utf8.h"

namespace dl {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Punctuation that may not begin a line, and punctuation that may not end one.
constexpr char32_t kNoStart[] = {U'，', U'。', U'、', U'；', U'：', U'？', U'！', U'）', U'》', U'」', U'』',
                                 U'】', U'〕', U'〉', U'”',  U'’',  U'…',  U'·',  U'～', U'．', U'］', U'｝',
                                 U'%',  U',',  U'.',  U';',  U':',  U'?',  U'!',  U')',  U']',  U'}'};
constexpr char32_t kNoEnd[] = {U'（', U'《', U'「', U'『', U'【', U'〔', U'〈',
                               U'“',  U'‘',  U'［', U'｛', U'(',  U'[',  U'{'};

bool noStart(char32_t cp) {
  return std::find(std::begin(kNoStart), std::end(kNoStart), cp) != std::end(kNoStart);
}
bool noEnd(char32_t cp) {
  return std::find(std::begin(kNoEnd), std::end(kNoEnd), cp) != std::end(kNoEnd);
}

// The order of the tests matters: the space rules come first, so a line may part after a space
// even when closing punctuation follows.
bool canBreakBetween(char32_t prev, char32_t cp) {
  if (isSpaceChar(cp)) return false;  // spaces stay on the line they follow
  if (isSpaceChar(prev)) return true;
  if (noStart(cp) || noEnd(prev)) return false;
  return isWideChar(cp) || isWideChar(prev);
}

}  // namespace

bool isWideChar(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isSpaceChar(char32_t cp) {
  return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

void breakLines(std::string_view text, float wrapWidth, AdvanceSource& advances,
                std::vector<TextLine>& lines) {
  lines.clear();
  if (text.empty()) return;
  const bool wrapping = wrapWidth > 0.0f;
  std::size_t lineStart = 0;
  float pen = 0.0f;             // from the line start, spaces included
  std::size_t contentEnd = 0;   // after the line's last non-space
  float contentWidth = 0.0f;    // pen at contentEnd
  std::size_t breakAt = kNone;  // the line's last place to part
  float breakPen = 0.0f;
  std::size_t breakContentEnd = 0;
  float breakContentWidth = 0.0f;
  char32_t prev = 0;
  bool hasPrev = false;

  const auto startLine = [&](std::size_t at) {
    lineStart = at;
    pen = contentWidth = 0.0f;
    contentEnd = at;
    breakAt = kNone;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t cp = decodeUtf8(text, i);
    if (cp == U'\n') {
      // Pushed even when nothing stands on the line, so "a\n\nb" yields three lines, the middle
      // one empty.
      lines.push_back({lineStart, contentEnd, contentWidth});
      startLine(i);
      hasPrev = false;
      continue;
    }
    // A carriage return adds no width and does not become prev, so "\r\n" ends a line just as "\n"
    // does.
    if (cp == U'\r') continue;
    const bool space = isSpaceChar(cp);
    if (hasPrev && canBreakBetween(prev, cp)) {
      breakAt = at;
      breakPen = pen;
      breakContentEnd = contentEnd;
      breakContentWidth = contentWidth;
    }
    const float a = advances.advance(cp);
    // Requiring content on the line first means a character wider than wrapWidth is still placed
    // rather than pushed on forever.
    if (wrapping && !space && pen + a > wrapWidth && contentEnd > lineStart) {
      if (breakAt != kNone && breakAt > lineStart) {
        // The unbreakable run since breakAt (no spaces in it) moves to the next line.
        lines.push_back({lineStart, breakContentEnd, breakContentWidth});
        // With advances of 10 and a wrap width of 50, "ab cdef" overflows at 'e' with pen 50 and
        // breakPen 30: "ab" is closed at width 20, and "cd" opens the next line with the pen at
        // 20.
        const float run = pen - breakPen;
        const std::size_t runStart = breakAt;
        startLine(runStart);
        pen = contentWidth = run;
        contentEnd = at;
      }
      // Tested again because there may have been no place to part, or the moved run may still be
      // too wide with this character. If the break was right here, the new line has no content yet
      // and the test fails.
      if (pen + a > wrapWidth && contentEnd > lineStart) {
        lines.push_back({lineStart, contentEnd, contentWidth});
        startLine(at);
      }
    }
    pen += a;
    if (!space) {
      // decodeUtf8 has already moved i past the character, so the end is exclusive. Spaces advance
      // only the pen, which is what makes them hang.
      contentEnd = i;
      contentWidth = pen;
    }
    prev = cp;
    hasPrev = true;
  }
  // Closes the last line; text ending in a newline gets an empty one here.
  lines.push_back({lineStart, contentEnd, contentWidth});
}

}  // namespace dl
