// How the engine's commands print a float: the shortest text that reads back the same value,
// whole numbers as whole numbers.
#include "engine/app/CommandText.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(CommandText, ShortFloatTextReadsBackAndKeepsWholeNumbersWhole) {
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {
      {0.5f, "0.5"}, {0.2f, "0.2"}, {0.75f, "0.75"}, {1.5f, "1.5"}, {70.0f, "70"},    {60.0f, "60"},
      {-3.0f, "-3"}, {0.0f, "0"},   {1e8f, "1e+08"}, {0.9f, "0.9"}, {1e-5f, "1e-05"}, {1234567.0f, "1234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortFloatText(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace dl
