// The nesting bound on JSON text: found in one pass before any tree exists, with the pointer of
// the first container past the bound, and blind to brackets inside strings.
#include "engine/core/JsonDepth.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

std::string nestedArrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonDepth, DepthExactlyAtTheBoundPassesOneMoreFails) {
  EXPECT_FALSE(checkJsonDepth(nestedArrays(8), 8));
  const auto e = checkJsonDepth(nestedArrays(9), 8);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->pointer, "/0/0/0/0/0/0/0/0");
  EXPECT_EQ(e->expected, "expected at most 8 levels of nesting, found more");
}

TEST(JsonDepth, PointerNamesKeysAndIndicesOnTheWayDown) {
  struct Case {
    const char* text;
    const char* pointer;
  };
  const Case cases[] = {
      {R"({"a": 1, "b": [0, {"c": {"d": {}}}]})", "/b/1/c/d"},
      {R"({"x/y": {"m~n": {"k": {"z": []}}}})", "/x~1y/m~0n/k/z"},
      {R"({"s": "[[[[[[", "t": {"u": {"v": {"w": {}}}}})", "/t/u/v/w"},
      {R"({"q\"uote": {"a": {"b": {"c": {}}}}})", "/q\"uote/a/b/c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto e = checkJsonDepth(c.text, 4);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->pointer, c.pointer);
  }
  EXPECT_FALSE(checkJsonDepth(R"({"s": "[[[[[[[[[[[[", "e": "\"[[[[[[[["})", 4)) << "brackets in strings";
}

TEST(JsonDepth, SeventyThousandLevelsAreRefusedQuickly) {
  const auto e = checkJsonDepth(nestedArrays(70000));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->pointer.size(), 2u * kMaxJsonDepth);
}

}  // namespace
}  // namespace dl
