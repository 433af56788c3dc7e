/*
 * Splits single console lines into commands and words and compares the result with tables of
 * expected words. The main table looks only at the text of the words; separate tests cover the
 * quoted flag, the refusal of an open quote and the way back from words to a line. joinWords is
 * checked by feeding its output to tokenize again, so the two have to agree on quoting and
 * escaping.
 */
#include "engine/console/Tokenizer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace dl {
namespace {

using Texts = std::vector<std::vector<std::string>>;

// Drops the quoted flag, so the table can be written as plain strings; the flag has its own test.
Texts texts(const Tokenized& t) {
  Texts out;
  for (const Command& c : t.commands) {
    out.emplace_back();
    for (const Word& w : c) out.back().push_back(w.text);
  }
  return out;
}

struct SplitCase {
  const char* line;
  Texts expected;
};

// Shows the input line when a case fails; GoogleTest finds it through the namespace of SplitCase.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.line;
}

class TokenizeSplits : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TokenizeSplits, Words) {
  const Tokenized t = tokenize(GetParam().line);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(texts(t), GetParam().expected);
}

const SplitCase kSplits[] = {
    SplitCase{"", {}},
    SplitCase{"   \t ", {}},
    SplitCase{"echo a b", {{"echo", "a", "b"}}},
    SplitCase{"  echo \t a   b  \r", {{"echo", "a", "b"}}},
    SplitCase{R"(echo "Lucky bag rain")", {{"echo", "Lucky bag rain"}}},
    SplitCase{R"(echo "  kept  spaces ")", {{"echo", "  kept  spaces "}}},
    SplitCase{R"(echo "say \"hi\"")", {{"echo", R"(say "hi")"}}},
    SplitCase{R"(echo "a\\b")", {{"echo", R"(a\b)"}}},
    SplitCase{R"(echo "C:\dir\n")", {{"echo", R"(C:\dir\n)"}}},
    SplitCase{R"(echo C:\dir)", {{"echo", R"(C:\dir)"}}},
    SplitCase{R"(echo "" x)", {{"echo", "", "x"}}},
    SplitCase{R"(echo pre"mid dle"post)", {{"echo", "premid dlepost"}}},
    SplitCase{"echo a // the rest", {{"echo", "a"}}},
    SplitCase{"echo a # the rest", {{"echo", "a"}}},
    SplitCase{"# whole line", {}},
    SplitCase{"//whole line", {}},
    SplitCase{"echo a#b http://x/y", {{"echo", "a#b", "http://x/y"}}},
    SplitCase{R"(echo "# not" "// not")", {{"echo", "# not", "// not"}}},
    SplitCase{"echo a; echo b", {{"echo", "a"}, {"echo", "b"}}},
    SplitCase{"echo a;echo b;", {{"echo", "a"}, {"echo", "b"}}},
    SplitCase{R"(echo "a"; echo b)", {{"echo", "a"}, {"echo", "b"}}},
    SplitCase{" ;; ; ", {}},
    SplitCase{R"(echo "a;b")", {{"echo", "a;b"}}},
    SplitCase{"echo a // x; echo b", {{"echo", "a"}}},
    SplitCase{"echo a # x; echo b", {{"echo", "a"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TokenizeSplits, ::testing::ValuesIn(kSplits));

TEST(Tokenize, QuotedFlagMarksWordsWithAnyQuotedPart) {
  const Tokenized t = tokenize(R"(expect == "==" a"b" "")");
  ASSERT_TRUE(t.ok());
  ASSERT_EQ(t.commands.size(), 1u);
  // The flag tells a bare == from a quoted one with the same text. a"b" is one word, and the
  // quoted part is enough to mark all of it.
  const Command expected{{"expect", false}, {"==", false}, {"==", true}, {"ab", true}, {"", true}};
  EXPECT_EQ(t.commands[0], expected);
}

TEST(Tokenize, UnterminatedQuoteRejectsTheWholeLine) {
  // The second line has a complete `echo a` before the open quote, and that is dropped too, so
  // half a line never runs. In the third, \" is an escaped quote and does not close the word.
  for (const char* line : {R"(echo "abc)", R"(echo a; echo "b)", R"(echo "a\")", R"(")"}) {
    const Tokenized t = tokenize(line);
    EXPECT_FALSE(t.ok()) << line;
    EXPECT_TRUE(t.commands.empty()) << line;
  }
  // Columns count from 1: `echo a ` fills seven, so the quote is at 8.
  EXPECT_EQ(tokenize(R"(echo a "bc)").error, "unterminated quote (opened at column 8)");
}

// Unquoted words that would be split or read as comments if written bare, such as a;b, #hash or
// one with a tab, must still come back as one word.
TEST(Tokenize, JoinWordsReadsBackTheSameWords) {
  const std::vector<Command> commands{
      {{"echo", false}, {"plain", false}},
      {{"echo", false}, {"two words", true}},
      {{"echo", false}, {"", true}},
      {{"echo", false}, {R"(say "hi")", true}},
      {{"echo", false}, {R"(back\slash)", true}},
      {{"echo", false}, {R"(C:\bare)", false}},
      {{"echo", false}, {"#hash", false}},
      {{"echo", false}, {"//slashes", false}},
      {{"echo", false}, {"a;b", false}},
      {{"echo", false}, {"tab\there", false}},
      {{"echo", false}, {"x", true}},
  };
  for (const Command& command : commands) {
    const std::string line = joinWords(command);
    const Tokenized back = tokenize(line);
    ASSERT_TRUE(back.ok()) << line;
    ASSERT_EQ(back.commands.size(), 1u) << line;
    ASSERT_EQ(back.commands[0].size(), command.size()) << line;
    for (std::size_t i = 0; i < command.size(); ++i) {
      // Only the text is compared, since joining may change which words are quoted.
      EXPECT_EQ(back.commands[0][i].text, command[i].text) << line;
    }
  }
  EXPECT_EQ(joinWords({{"text", false}, {"HUD/Coins Label", true}}), R"(text "HUD/Coins Label")");
  // The second argument is the index of the first word to join, so "a" is left out.
  EXPECT_EQ(joinWords({{"a", false}, {"b", false}, {"c", false}}, 1), "b c");
}

}  // namespace
}  // namespace dl
