// The console's seed: a script picks the random stream, repeatably, and a bad seed changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"

namespace dl {
namespace {

// Compares runs of eight draws from the global Random stream before and after a console seed
// command. Equal runs mean the stream stood at the same place, so each test first puts it at a
// known seed.
class SeedCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { registerEngineCommands(console, world, prefs, clock); }
  std::vector<int> draws() {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(Random::range(0, 1000));
    return out;
  }
  World world;
  PrefStore prefs{""};
  DeviceClock clock = DeviceClock::virtualAt(0);
  Console console;
};

TEST_F(SeedCommandTest, TheSameSeedGivesTheSameDrawsAsStartingWithIt) {
  Random::seed(2);
  const std::vector<int> fromStart = draws();
  // Moves the stream on by eight, so the next run matches only if the command really starts it
  // again.
  draws();
  ASSERT_TRUE(console.execute("seed 2").ok);
  EXPECT_EQ(draws(), fromStart);
  ASSERT_TRUE(console.execute("seed 3").ok);
  EXPECT_NE(draws(), fromStart);
}

TEST_F(SeedCommandTest, RefusesWhatIsNotAWholeNumberAndKeepsTheStream) {
  for (const char* bad : {"seed -1", "seed two", "seed 1.5", "seed"}) {
    SCOPED_TRACE(bad);
    Random::seed(5);
    const std::vector<int> expected = draws();
    // Back to the start of the stream, so a refused command that reseeded or drew a number would
    // shift the draws that follow.
    Random::seed(5);
    EXPECT_FALSE(console.execute(bad).ok);
    EXPECT_EQ(draws(), expected);
  }
}

}  // namespace
}  // namespace dl
