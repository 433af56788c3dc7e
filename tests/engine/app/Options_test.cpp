// Command-line options: what is accepted and the errors for what is not.
#include "engine/app/Options.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Passes argument lists to the option parser and checks either the filled fields or the error
// text. The helper puts a program name in front, since real arguments start after it, and an empty
// result means success.
std::optional<std::string> parse(std::vector<const char*> args, Options& o) {
  args.insert(args.begin(), "dustline");
  return parseOptions(static_cast<int>(args.size()), args.data(), o);
}

TEST(OptionsTest, ReadsTheScenarioRunLine) {
  Options o;
  ASSERT_FALSE(parse({"--headless", "--exec", "a.cfg", "--exec", "b.cfg", "--seed", "7", "--data-dir",
                      "/tmp/x", "--lang", "zh", "--frame-ms", "20", "--no-stdin"},
                     o));
  EXPECT_TRUE(o.headless);
  // A repeated --exec adds to the list, and the order on the command line is kept.
  EXPECT_EQ(o.exec, (std::vector<std::string>{"a.cfg", "b.cfg"}));
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.lang, "zh");
  // Milliseconds become seconds: 20 / 1000 = 0.02.
  EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
  EXPECT_TRUE(o.noStdin);
}

TEST(OptionsTest, TakesAPlainSceneName) {
  Options o;
  ASSERT_FALSE(parse({"--scene", "scene01a"}, o));
  EXPECT_EQ(o.scene, "scene01a");
}

TEST(OptionsTest, RefusesWhatItCannotUse) {
  const std::vector<std::vector<const char*>> bad = {
      {"--lang", "fr"},
      {"--seed", "-3"},
      {"--seed"},
      {"--width", "10"},
      {"--frame-ms", "0"},
      {"--bogus"},
      {"--scene", "menu; quit"},
      {"--scene", "../x"},
      {"--scene", ""},
      {"--scene"},
  };
  for (const auto& args : bad) {
    // A fresh object for each case keeps values from an earlier parse out of the next.
    Options o;
    auto err = parse(args, o);
    ASSERT_TRUE(err) << args[0];
    // The error must name the option at fault.
    EXPECT_NE(err->find(args[0]), std::string::npos) << *err;
  }
}

}  // namespace
}  // namespace dl
