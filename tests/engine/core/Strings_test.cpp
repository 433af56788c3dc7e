// Case folding and splitting, as key names, switches and host replies use them.
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Table-like checks of toLower, equalsIgnoreCase and split, calling each directly with no shared
// state.
TEST(Strings, LowerCaseFoldsAsciiOnly) {
  EXPECT_EQ(toLower("Left Shift"), "left shift");
  EXPECT_EQ(toLower("ÄB中Z"), "Äb中z") << "bytes of other characters stay as they are";
  EXPECT_EQ(toLower(""), "");
  EXPECT_TRUE(equalsIgnoreCase("ESCAPE", "escape"));
  EXPECT_TRUE(equalsIgnoreCase("", ""));
  EXPECT_FALSE(equalsIgnoreCase("escape", "escapes"));
  // The codes 0x5B and 0x7B differ by 0x20, just like 'A' and 'a', so blindly setting that bit
  // would match them.
  EXPECT_FALSE(equalsIgnoreCase("[", "{")) << "only letters fold";
}

TEST(Strings, SplitKeepsEmptyPieces) {
  using Pieces = std::vector<std::string>;
  struct Case {
    const char* text;
    Pieces pieces;
  };
  const Case cases[] = {
      {"", {}},          {"a", {"a"}},    {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}}, {",", {"", ""}}, {",a", {"", "a"}},
  };
  // Two commas make three pieces, yet empty text makes none.
  for (const Case& c : cases) EXPECT_EQ(split(c.text, ','), c.pieces) << '"' << c.text << '"';
}

}  // namespace
}  // namespace dl
