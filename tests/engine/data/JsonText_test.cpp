// The words data errors use for JSON values, and where a syntax error sits.
#include "engine/data/JsonText.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Pins the exact words describeJson gives for JSON values, and the place jsonSyntaxError works out
// from the byte position in the parser's exception. Both tests walk a table of inputs and expected
// text.
TEST(JsonText, DescribesEachKindOfValue) {
  using nlohmann::json;
  const std::string forty(40, 'a');
  struct Case {
    json value;
    std::string text;
  };
  // Strings are cut after 40 bytes, but never inside a character: 39 letters and a three-byte
  // character make 42 bytes, so the whole character goes and 39 letters remain.
  const Case cases[] = {
      {json(nullptr), "null"},
      {json(true), "true"},
      {json(false), "false"},
      {json("lots"), "string \"lots\""},
      {json(""), "string \"\""},
      {json("say \"hi\"\n"), "string \"say \\\"hi\\\"\\n\""},
      {json(forty), "string \"" + forty + "\""},
      {json(forty + "b"), "string \"" + forty + "...\""},
      {json(std::string(39, 'a') + "中"), "string \"" + std::string(39, 'a') + "...\""},
      {json(-3), "number -3"},
      {json(7u), "number 7"},
      {json(2.5), "number 2.5"},
      {json::array({1, 2}), "array of 2"},
      {json::array(), "array of 0"},
      {json::object({{"a", 1}}), "object"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeJson(c.value), c.text) << c.value.dump();
  EXPECT_EQ(describeJson(nlohmann::ordered_json::array({1})), "array of 1") << "order-keeping JSON too";
}

TEST(JsonText, SyntaxErrorsNameTheLineAndColumnOfTheBadByte) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"", "line 1, column 1"},
      {"{\"a\": 1,, }", "line 1, column 9"},
      {"{\n  \"a\": x}", "line 2, column 8"},
      {"[\"ab\ncd\"]", "line 1, column 5"},  // the newline inside the string is the bad byte
  };
  for (const Case& c : cases) {
    try {
      [[maybe_unused]] const auto parsed = nlohmann::json::parse(c.text);
      // Without this, text that parsed by mistake would skip the check in the catch block and
      // pass.
      ADD_FAILURE() << c.text << " parsed";
    } catch (const nlohmann::json::parse_error& e) {
      // The second comma of the second case is byte 9, hence column 9. Columns start again after a
      // newline, which puts the x of the third case at column 8.
      EXPECT_EQ(jsonSyntaxError(c.text, e.byte),
                std::string("expected valid JSON; syntax error at ") + c.where)
          << c.text;
    }
  }
}

}  // namespace
}  // namespace dl
