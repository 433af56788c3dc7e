// The stress workload must make exactly the reference level, or comparisons mean nothing.
#include "bench/stress/StressLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bench/stress/StressRandom.h"

namespace dl::stress {
namespace {

TEST(StressRandom, FirstDrawsOfTheLevelStream) {
  Stream s(12345, 1);
  EXPECT_EQ(s.nextU32(), 3836049795u);
  EXPECT_EQ(s.nextU32(), 2768982278u);
}

TEST(StressLevel, Seed12345MatchesTheReferenceFile) {
  std::ifstream in(std::string(DUSTLINE_TEST_DATA_DIR) + "/stress-level-seed12345.csv");
  ASSERT_TRUE(in) << "reference level missing";
  std::stringstream ss;
  ss << in.rdbuf();
  std::string expected = ss.str();
  // Line endings of the reference file do not matter.
  expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
  if (!expected.empty() && expected.back() != '\n') expected += '\n';
  EXPECT_EQ(levelCsv(makeLevel(12345)), expected);
}

TEST(StressLevel, OtherSeedsGiveOtherLevelsOfTheSameShape) {
  const auto a = makeLevel(1), b = makeLevel(2);
  ASSERT_EQ(a.size(), 100u);
  EXPECT_NE(levelCsv(a), levelCsv(b));
  for (const Obstacle& o : a) {
    EXPECT_GE(o.x, -90);
    EXPECT_LE(o.x, 90);
    EXPECT_EQ(o.wall, o.k % 2 == 0);
  }
}

}  // namespace
}  // namespace dl::stress
