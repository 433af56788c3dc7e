/*
 * Checks how console variables take, refuse, convert, clamp and report values, starting from the
 * text helpers beneath them. The parse and format functions are tested alone, then one table of
 * writes goes through setText on both self-owned cvars and cvars bound to outside variables. The
 * later tests cover what the table cannot show: callbacks, resets, writes from code, reads as
 * another type and bounds at creation. Two rules run through them: text from the console is
 * refused with a message when it does not fit, while a number written by code is clamped.
 */
#include "engine/console/Cvar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/console/ValueText.h"

namespace dl {
namespace {

// The parse must use up the whole text, so "12abc" and " 1" are refused rather than read up to the
// first odd character. A leading plus is accepted before digits but not before another sign. The
// last two rows sit on the edge of the 32-bit range: 2147483648 is one past INT32_MAX and is
// refused, while -2147483648 is exactly INT32_MIN and passes.
TEST(ValueText, IntegersAreWholeTextOnly) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"42", 42},
      {"-7", -7},
      {"+3", 3},
      {"0", 0},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5", std::nullopt},
      {" 1", std::nullopt},
      {"+-1", std::nullopt},
      {"+", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseInt(text), expected) << "'" << text << "'";
}

// "inf" and "nan" are spellings that standard float parsers accept, so they need an explicit
// refusal. 1e99 is well formed but beyond the largest float, about 3.4e38, and must give nothing
// instead of infinity.
TEST(ValueText, FloatsRefuseJunkAndNonFinite) {
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"0.25", 0.25f},        {"-2", -2.0f},          {"+.5", 0.5f},         {"1e3", 1000.0f},
      {"", std::nullopt},     {"1.5x", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"1e99", std::nullopt}, {"x", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseFloat(text), expected) << "'" << text << "'";
}

TEST(ValueText, BoolsAcceptTheUsualWords) {
  for (const char* yes : {"1", "true", "ON", "Yes"}) EXPECT_EQ(parseBool(yes), true) << yes;
  for (const char* no : {"0", "false", "off", "NO"}) EXPECT_EQ(parseBool(no), false) << no;
  // "2" is refused as text even though a nonzero number reads as true through getBool, and "truex"
  // shows that a matching prefix is not enough.
  for (const char* bad : {"", "2", "maybe", "truex"}) EXPECT_EQ(parseBool(bad), std::nullopt) << bad;
}

TEST(ValueText, FloatsPrintShortestReadBack) {
  EXPECT_EQ(formatFloat(0.1f), "0.1");
  EXPECT_EQ(formatFloat(3.0f), "3");
  EXPECT_EQ(formatFloat(-0.25f), "-0.25");
  // Exact equality is intended here: the text must carry enough digits to give back the same
  // float, even for 1/3, which has no finite decimal form.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, 1e-7f}) EXPECT_EQ(parseFloat(formatFloat(f)), f);
}

struct SetCase {
  const char* label;
  // A factory rather than a ready cvar, so that each case starts from the default and the bound
  // ones put their global back first.
  std::function<Cvar()> make;
  const char* input;
  // The value afterwards as text; the error, or "" when the write succeeds.
  const char* text;
  // The test branches on the first character of this text, so a case that expects a refusal must
  // spell out its message.
  const char* error;
};

// GoogleTest finds this overload by its name and argument type, and shows the label and input when
// a case fails.
void PrintTo(const SetCase& c, std::ostream* os) {
  *os << c.label << ": '" << c.input << "'";
}

class CvarSetText : public ::testing::TestWithParam<SetCase> {};

TEST_P(CvarSetText, ParsesOrExplains) {
  const SetCase& c = GetParam();
  Cvar cvar = c.make();
  const std::string before = cvar.text();
  const auto error = cvar.setText(c.input);
  if (*c.error) {
    // Stops the case here when no error came back, because the next line dereferences the
    // optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, c.error);
    EXPECT_EQ(cvar.text(), before) << "a refused write must leave the value alone";
  } else {
    // The streamed message is evaluated only if the expectation fails, which is exactly when there
    // is an error to dereference.
    EXPECT_FALSE(error.has_value()) << *error;
  }
  // Checked after both outcomes. For a refused write the table holds the default, so "11" into a
  // maximum of 10 must still read "5".
  EXPECT_EQ(cvar.text(), c.text);
}

Cvar bounded() {
  return Cvar::makeInt("sv_x", 5, "a bounded int", 0, 10);
}
Cvar scale() {
  return Cvar::makeFloat("timescale_max", 1.0f, "a bounded float", 0.5f, 2.0f);
}
Cvar vsync() {
  return Cvar::makeBool("r_vsync", true, "a switch");
}
Cvar title() {
  return Cvar::makeString("ui_title", "Dustline", "a string");
}
// The same over variables the code owns.
int boundX = 0;
// These live at namespace scope because the bound cvar works on the variable itself, which must
// outlive the factory that returns the cvar.
float boundScale = 0.0f;
Cvar boundBounded() {
  // Set before binding, since the value held at that moment becomes the default. Without it, a
  // case that ran after BoundIntOk in the same process would start from 7.
  boundX = 5;
  return Cvar::bindInt("sv_x", boundX, "a bounded int", 0, 10);
}
Cvar boundFloat() {
  boundScale = 1.0f;
  return Cvar::bindFloat("timescale_max", boundScale, "a bounded float", 0.5f, 2.0f);
}

// Both limits are inclusive, and a refused number is quoted beside the bound it broke. Accepted
// text is normalised: "off" reads back as "0". An empty string is a valid value for a string cvar
// but junk for an int.
const SetCase kSets[] = {
    SetCase{"IntOk", bounded, "7", "7", ""},
    SetCase{"IntAtMax", bounded, "10", "10", ""},
    SetCase{"IntAtMin", bounded, "0", "0", ""},
    SetCase{"IntJunk", bounded, "abc", "5", "cvar sv_x: expected an integer, got 'abc'"},
    SetCase{"IntFraction", bounded, "1.5", "5", "cvar sv_x: expected an integer, got '1.5'"},
    SetCase{"IntEmpty", bounded, "", "5", "cvar sv_x: expected an integer, got ''"},
    SetCase{"IntAbove", bounded, "11", "5", "cvar sv_x: 11 is above the maximum 10"},
    SetCase{"IntBelow", bounded, "-1", "5", "cvar sv_x: -1 is below the minimum 0"},
    SetCase{"FloatOk", scale, "0.75", "0.75", ""},
    SetCase{"FloatWhole", scale, "2", "2", ""},
    SetCase{"FloatAbove", scale, "2.5", "1", "cvar timescale_max: 2.5 is above the maximum 2"},
    SetCase{"FloatBelow", scale, "0.25", "1", "cvar timescale_max: 0.25 is below the minimum 0.5"},
    SetCase{"FloatJunk", scale, "fast", "1", "cvar timescale_max: expected a number, got 'fast'"},
    SetCase{"BoolOff", vsync, "off", "0", ""},
    SetCase{"BoolOne", vsync, "1", "1", ""},
    SetCase{"BoolJunk", vsync, "maybe", "1",
            "cvar r_vsync: expected 0 or 1 (or true/false, on/off), got 'maybe'"},
    SetCase{"StringSpaces", title, "Lucky bag rain", "Lucky bag rain", ""},
    SetCase{"StringEmpty", title, "", "", ""},
    SetCase{"BoundIntOk", boundBounded, "7", "7", ""},
    SetCase{"BoundIntAbove", boundBounded, "11", "5", "cvar sv_x: 11 is above the maximum 10"},
    SetCase{"BoundIntJunk", boundBounded, "abc", "5", "cvar sv_x: expected an integer, got 'abc'"},
    SetCase{"BoundFloatBelow", boundFloat, "0.25", "1", "cvar timescale_max: 0.25 is below the minimum 0.5"},
};

// The label becomes part of the test name, so labels must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CvarSetText, ::testing::ValuesIn(kSets),
                         [](const auto& param) { return std::string(param.param.label); });

// Of the six writes, two change the value: 5 to 8, and the first reset from 8 back to 5. Writing
// the same value, a refused 99 and a second reset must stay silent.
TEST(Cvar, ChangeCallbackRunsOnlyOnRealChangesWithTheNewValue) {
  Cvar cvar = bounded();
  std::vector<int> seen;
  cvar.onChange([&](const Cvar& c) { seen.push_back(c.getInt()); });
  // setText returns the error, so a false result means that the write was accepted.
  ASSERT_FALSE(cvar.setText("5")) << "same value";
  ASSERT_FALSE(cvar.setText("8"));
  ASSERT_TRUE(cvar.setText("99"));
  cvar.setInt(8);
  cvar.reset();
  cvar.reset();
  EXPECT_EQ(seen, (std::vector<int>{8, 5}));
}

TEST(Cvar, ResetRestoresTheDefault) {
  Cvar cvar = title();
  cvar.setString("Other");
  EXPECT_FALSE(cvar.isDefault());
  cvar.reset();
  EXPECT_TRUE(cvar.isDefault());
  EXPECT_EQ(cvar.text(), "Dustline");
  EXPECT_EQ(cvar.defaultText(), "Dustline");
}

TEST(Cvar, CodeWritesClampIntoTheBounds) {
  Cvar i = bounded();
  i.setInt(50);
  EXPECT_EQ(i.getInt(), 10);
  i.setInt(-50);
  EXPECT_EQ(i.getInt(), 0);
  // Conversion to int drops the fraction: 7.9 becomes 7, not 8.
  i.setFloat(7.9f);
  EXPECT_EQ(i.getInt(), 7);

  Cvar f = scale();
  f.setFloat(9.0f);
  EXPECT_EQ(f.getFloat(), 2.0f);
  // The bounds hold whichever setter is used: 0 written as an int into a float cvar is raised to
  // its minimum of 0.5.
  f.setInt(0);
  EXPECT_EQ(f.getFloat(), 0.5f);

  Cvar wide = Cvar::makeInt("wide", 0, "no bounds");
  // Converting an out-of-range float to int is undefined in C++, so the value has to be limited
  // before the cast, even when the cvar has no bounds of its own.
  wide.setFloat(1e20f);
  EXPECT_EQ(wide.getInt(), INT32_MAX);
  // A float has 24 bits of precision, so -2147483647 would come back as -2147483648 if it passed
  // through one.
  wide.setInt(INT32_MIN + 1);
  EXPECT_EQ(wide.getInt(), INT32_MIN + 1) << "ints must not pass through float";
}

TEST(Cvar, NumericReadsConvertAcrossTypes) {
  Cvar b = vsync();
  EXPECT_TRUE(b.getBool());
  EXPECT_EQ(b.getInt(), 1);
  b.setBool(false);
  EXPECT_EQ(b.text(), "0");

  Cvar f = Cvar::makeFloat("f", 2.75f, "");
  EXPECT_EQ(f.getInt(), 2);
  EXPECT_TRUE(f.getBool());

  Cvar s = title();
  // Text that is not a number reads as 0 instead of failing.
  EXPECT_EQ(s.getInt(), 0);
  Cvar n = bounded();
  n.setString("9");
  EXPECT_EQ(n.getInt(), 9);
  // setString on an int cvar parses the text, and junk leaves the earlier 9 in place without
  // throwing.
  n.setString("junk");
  EXPECT_EQ(n.getInt(), 9);
}

TEST(Cvar, DescribesItsType) {
  EXPECT_EQ(vsync().typeName(), "bool");
  EXPECT_EQ(bounded().typeName(), "int");
  EXPECT_EQ(scale().typeName(), "float");
  EXPECT_EQ(title().typeName(), "string");
  EXPECT_EQ(bounded().min(), 0.0);
  EXPECT_EQ(title().max(), std::nullopt);
}

TEST(Cvar, DefaultOutsideBoundsIsRefused) {
  EXPECT_THROW(Cvar::makeInt("x", 11, "", 0, 10), std::invalid_argument);
  EXPECT_THROW(Cvar::makeFloat("x", 0.1f, "", 0.5f), std::invalid_argument);
  // With the limits crossed no value can fit: 5 is below the minimum of 10 and above the maximum
  // of 0.
  EXPECT_THROW(Cvar::makeInt("x", 5, "", 10, 0), std::invalid_argument);
}

TEST(Cvar, ABoundCvarLivesInTheCodesVariable) {
  // Declared before the cvars bound to them, so they are destroyed after them.
  bool on = true;
  int count = 3;
  float factor = 0.5f;
  std::string scene = "scene1";
  Cvar b = Cvar::bindBool("b", on, "");
  Cvar i = Cvar::bindInt("i", count, "", 0, 10);
  Cvar f = Cvar::bindFloat("f", factor, "");
  Cvar s = Cvar::bindString("s", scene, "");
  std::vector<std::string> seen;
  i.onChange([&](const Cvar& c) { seen.push_back(c.text()); });

  ASSERT_FALSE(b.setText("off"));
  ASSERT_FALSE(i.setText("7"));
  ASSERT_FALSE(f.setText("0.25"));
  ASSERT_FALSE(s.setText("menu"));
  EXPECT_FALSE(on);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(factor, 0.25f);
  EXPECT_EQ(scene, "menu");

  count = 42;  // the code writes past the cvar: seen, unbounded, no callback
  scene = "loading";
  EXPECT_EQ(i.getInt(), 42);
  EXPECT_EQ(i.text(), "42");
  EXPECT_EQ(s.text(), "loading");
  EXPECT_FALSE(i.isDefault());
  // The stored 42 is already outside the bounds. This write replaces it with 50 clamped to 10, and
  // the callback sees the "10".
  i.setInt(50);
  EXPECT_EQ(count, 10) << "writes through the cvar clamp";

  for (Cvar* c : {&b, &i, &f, &s}) c->reset();
  EXPECT_TRUE(on);
  EXPECT_EQ(count, 3) << "the default is what the variable held when bound";
  EXPECT_EQ(factor, 0.5f);
  EXPECT_EQ(scene, "scene1");
  EXPECT_TRUE(i.isDefault());
  // 42 is absent because the direct assignment bypassed the cvar. The entries come from setText,
  // the clamped setInt and the reset.
  EXPECT_EQ(seen, (std::vector<std::string>{"7", "10", "3"}));
  EXPECT_EQ(i.typeName(), "int");
  // Binding takes the current value as the default, so 11 against a maximum of 10 is refused just
  // as it is for makeInt.
  count = 11;
  EXPECT_THROW(Cvar::bindInt("x", count, "", 0, 10), std::invalid_argument) << "bound outside its bounds";
}

}  // namespace
}  // namespace dl
