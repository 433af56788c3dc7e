/*
 * Runs whole text lines through Console::execute and checks three results together: the returned
 * CommandResult, the lines that reached the sink, and the state left in cvars, the expect counter
 * and the quit request. A fixture registers two cvars and three small commands beside the
 * console's built-in ones, and gtest builds it anew for each test, so writes don't carry over. The
 * expect command has its own table of cases, run by a parameterized fixture built on the first.
 */
#include "engine/console/Console.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/console/ConsoleTestSupport.h"

namespace dl {
namespace {

using Lines = std::vector<std::string>;

class ConsoleDispatch : public test::RecordingConsole {
 protected:
  // Some tests below compare whole lists, so the names here matter: another cvar changes the
  // cvarlist output, and another name starting with s changes the completion of "s".
  ConsoleDispatch() {
    console.addCvar(Cvar::makeInt("sv_x", 5, "a bounded int", 0, 10));
    console.addCvar(Cvar::makeString("ui_title", "Dustline", "a string"));
    // The handler checks nothing itself: argInt reports a word that is missing or not an integer,
    // and that report becomes the command's error.
    console.addCommand("add", "A B", "prints A + B", [](CommandCall& call) {
      call.print(std::to_string(call.argInt(0) + call.argInt(1)));
      return CommandResult::success();
    });
    console.addCommand("scale", "X [BY]", "prints X * BY", [](CommandCall& call) {
      // BY falls back to 2 when absent, so "scale 1.5" prints 3.
      call.print(fmt::format("{}", call.argFloat(0) * call.argFloat(1, 2.0f)));
      return CommandResult::success();
    });
    console.addCommand("two", "", "prints two lines", [](CommandCall& call) {
      call.print("first\nsecond\n");
      return CommandResult::success();
    });
  }
};

TEST_F(ConsoleDispatch, UnknownCommandFailsAndIsPrintedAsAnError) {
  const CommandResult r = console.execute("nope 1 2");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "unknown command: nope");
  EXPECT_EQ(errors, Lines{"unknown command: nope"});
  EXPECT_TRUE(printed.empty());
}

// Words after a cvar name are joined into one value, so the title needs no quotes. A successful
// write prints nothing, which is why the sink holds just the two reads.
TEST_F(ConsoleDispatch, CvarNameAlonePrintsItAndWithWordsSetsIt) {
  EXPECT_EQ(console.execute("sv_x").output, "sv_x = 5\n");
  EXPECT_TRUE(console.execute("sv_x 7").ok);
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 7);
  EXPECT_TRUE(console.execute("ui_title Lucky bag rain").ok);
  EXPECT_EQ(console.findCvar("ui_title")->text(), "Lucky bag rain");
  console.execute("ui_title");
  EXPECT_EQ(printed, (Lines{"sv_x = 5", "ui_title = Lucky bag rain"}));
}

TEST_F(ConsoleDispatch, BadCvarValueKeepsTheOldOne) {
  const CommandResult r = console.execute("sv_x abc");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cvar sv_x: expected an integer, got 'abc'");
  EXPECT_EQ(errors, Lines{"cvar sv_x: expected an integer, got 'abc'"});
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 5);
}

TEST_F(ConsoleDispatch, ArgumentHelpersExplainBadAndMissingWords) {
  // Messages count arguments from 1 while argInt and argFloat count from 0, so argInt(1) complains
  // about argument 2. The last case shows that an optional word that is present but bad is an
  // error and doesn't take the fallback.
  const std::pair<const char*, const char*> cases[] = {
      {"add 2 x", "add: argument 2: expected an integer, got 'x'"},
      {"add 2", "add: missing argument 2 (usage: add A B)"},
      {"scale fast", "scale: argument 1: expected a number, got 'fast'"},
      {"scale 1 x", "scale: argument 2: expected a number, got 'x'"},
  };
  for (const auto& [line, error] : cases) {
    const CommandResult r = console.execute(line);
    EXPECT_FALSE(r.ok) << line;
    EXPECT_EQ(r.error, error) << line;
  }
  EXPECT_EQ(console.execute("add 2 3").output, "5\n");
  EXPECT_EQ(console.execute("scale 1.5").output, "3\n") << "absent optional argument takes the fallback";
  EXPECT_EQ(console.execute("scale 1.5 4").output, "6\n");
}

TEST_F(ConsoleDispatch, PrintSplitsLinesForTheSinkAndKeepsThemInTheResult) {
  const CommandResult r = console.execute("two");
  EXPECT_EQ(r.output, "first\nsecond\n");
  // The newline that ends the text closes the second line and doesn't produce an empty third one.
  EXPECT_EQ(printed, (Lines{"first", "second"}));
}

// Runs of spaces between words shrink to one because echo joins parsed words; inside quotes they
// belong to the word and survive. With no words it still prints an empty line.
TEST_F(ConsoleDispatch, EchoJoinsWordsAndKeepsQuotedSpaces) {
  EXPECT_EQ(console.execute(R"(echo a   b "c  d")").output, "a b c  d\n");
  EXPECT_EQ(console.execute("echo").output, "\n");
}

TEST_F(ConsoleDispatch, LineRunsEveryCommandAndReportsTheFirstError) {
  const CommandResult r = console.execute("echo one; nope; sv_x 9; echo two");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "unknown command: nope");
  // The failed command adds nothing to the output: its message goes to r.error and the two echoes
  // are joined around it.
  EXPECT_EQ(r.output, "one\ntwo\n");
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 9) << "commands after a failure still run";
}

// The whole line is parsed before its first command runs, so sv_x keeps 5 even though its write
// stands ahead of the broken quote.
TEST_F(ConsoleDispatch, UnterminatedQuoteRunsNothing) {
  const CommandResult r = console.execute(R"(sv_x 9; echo "oops)");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 5);
  EXPECT_EQ(errors.size(), 1u);
}

// The text of an ordinary exception gets the command name in front, while a CommandError is passed
// on as it is. Otherwise the second message would read "refuse: refuse: not now".
TEST_F(ConsoleDispatch, HandlerExceptionsBecomeErrors) {
  console.addCommand("boom", "", "throws",
                     [](CommandCall&) -> CommandResult { throw std::out_of_range("no such slot"); });
  console.addCommand("refuse", "", "throws CommandError",
                     [](CommandCall&) -> CommandResult { throw CommandError("refuse: not now"); });
  EXPECT_EQ(console.execute("boom").error, "boom: no such slot");
  EXPECT_EQ(console.execute("refuse").error, "refuse: not now");
}

// Text from call.print comes first and the handler's own output follows. Each gets a line end,
// though neither string has one.
TEST_F(ConsoleDispatch, OutputPutInTheResultByAHandlerIsPrintedToo) {
  console.addCommand("direct", "", "returns text", [](CommandCall& call) {
    call.print("printed");
    CommandResult r;
    r.output = "returned";
    return r;
  });
  EXPECT_EQ(console.execute("direct").output, "printed\nreturned\n");
  EXPECT_EQ(printed, (Lines{"printed", "returned"}));
}

// Commands and cvars share one set of names, since the first word of a line selects either: sv_x
// is refused as a command and add as a cvar. The built-in echo is taken as well.
TEST_F(ConsoleDispatch, NamesAreUniqueAndSingleWords) {
  auto none = [](CommandCall&) { return CommandResult::success(); };
  EXPECT_THROW(console.addCommand("echo", "", "", none), std::invalid_argument);
  EXPECT_THROW(console.addCommand("sv_x", "", "", none), std::invalid_argument);
  EXPECT_THROW(console.addCvar(Cvar::makeBool("add", false, "")), std::invalid_argument);
  for (const char* bad : {"", "two words", "semi;colon", "#hash", "quo\"te"}) {
    EXPECT_THROW(console.addCommand(bad, "", "", none), std::invalid_argument) << bad;
  }
}

// Matches from commands and cvars come back as one sorted list.
TEST_F(ConsoleDispatch, CompletesCommandAndCvarNames) {
  EXPECT_EQ(console.complete("s"), (Lines{"scale", "sv_x"}));
  EXPECT_EQ(console.complete("ex"), (Lines{"exec", "expect"}));
  EXPECT_TRUE(console.complete("zz").empty());
}

struct ExpectCase {
  const char* line;
  // "" when the expectation holds.
  const char* error;
  // True when the comparison fails or the inner command does; a malformed expect reports its usage
  // and leaves the counter alone.
  bool countsAsFailure;
};

// gtest finds this overload by argument-dependent lookup and names a failing case by its line
// instead of dumping the struct's bytes.
void PrintTo(const ExpectCase& c, std::ostream* os) {
  *os << c.line;
}

// ConsoleDispatch already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ConsoleExpect : public ConsoleDispatch, public ::testing::WithParamInterface<ExpectCase> {};

TEST_P(ConsoleExpect, ComparesTrimmedOutput) {
  const ExpectCase& c = GetParam();
  const CommandResult r = console.execute(c.line);
  // An empty expected error stands for success, so one field drives the checks of ok, of the
  // message and of the number of error lines.
  EXPECT_EQ(r.ok, *c.error == '\0') << c.line;
  EXPECT_EQ(r.error, c.error) << c.line;
  EXPECT_EQ(console.expectFailures(), c.countsAsFailure ? 1 : 0) << c.line;
  EXPECT_TRUE(printed.empty()) << "the inner command's output is captured: " << c.line;
  EXPECT_EQ(errors.size(), *c.error ? 1u : 0u) << c.line;
}

// The last unquoted == or != splits the line: in "echo 1 == 1 == ..." the first == is a word to
// echo, and a quoted "==" is plain text. Output is trimmed before comparing but the expected value
// isn't, so a quoted "  padded  " can't match. A newline doesn't equal a space, and it is shown as
// \n in the message.
const ExpectCase kExpects[] = {
    ExpectCase{"expect echo hello == hello", "", false},
    ExpectCase{"expect echo hello == bye", "expect failed: echo hello: expected 'bye', found 'hello'", true},
    ExpectCase{"expect echo hello != bye", "", false},
    ExpectCase{"expect echo hello != hello",
               "expect failed: echo hello: expected anything but 'hello', found it", true},
    ExpectCase{"expect add 2 3 == 5", "", false},
    ExpectCase{"expect echo a   b == a b", "", false},
    ExpectCase{R"(expect echo "a  b" == "a  b")", "", false},
    ExpectCase{R"(expect echo "a  b" == a b)", R"(expect failed: echo "a  b": expected 'a b', found 'a  b')",
               true},
    ExpectCase{R"(expect echo "  padded  " == padded)", "", false},
    ExpectCase{R"(expect echo "  padded  " == "  padded  ")",
               R"(expect failed: echo "  padded  ": expected '  padded  ', found 'padded')", true},
    ExpectCase{R"(expect echo 1 == 1 == "1 == 1")", "", false},
    ExpectCase{R"(expect echo "==" == "==")", "", false},
    ExpectCase{"expect sv_x == sv_x = 5", "", false},
    ExpectCase{R"(expect echo "" == "")", "", false},
    ExpectCase{"expect two == first second",
               R"(expect failed: two: expected 'first second', found 'first\nsecond')", true},
    ExpectCase{"expect nope 1 == x", "expect failed: nope 1: unknown command: nope", true},
    ExpectCase{"expect add 1 == 1", "expect failed: add 1: add: missing argument 2 (usage: add A B)", true},
    ExpectCase{"expect echo hi", "usage: expect COMMAND... == VALUE | COMMAND... != VALUE", false},
    ExpectCase{"expect == hi", "usage: expect COMMAND... == VALUE | COMMAND... != VALUE", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleExpect, ::testing::ValuesIn(kExpects));

// Two of the four checks fail, the first and the one with !=. Passing checks in between don't
// reset the counter.
TEST_F(ConsoleDispatch, ExpectFailuresAccumulate) {
  console.execute("expect echo a == b");
  console.execute("expect echo a == a");
  console.execute("expect echo a != a; expect echo a == a");
  EXPECT_EQ(console.expectFailures(), 2);
}

// Capturing the inner command's output doesn't make it a dry run: the cvar is written for good.
TEST_F(ConsoleDispatch, ExpectInnerCvarWriteStillHappens) {
  EXPECT_TRUE(console.execute("expect sv_x 8 == \"\"").ok);
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 8);
}

TEST_F(ConsoleDispatch, HelpDescribesCommandsAndCvars) {
  EXPECT_EQ(console.execute("help add").output, "usage: add A B\nprints A + B\n");
  EXPECT_EQ(console.execute("help sv_x").output, "sv_x = 5 (int, default 5, min 0, max 10)\na bounded int\n");
  EXPECT_EQ(console.execute("help nothing").error, "help: no command or cvar named 'nothing'");
  // The full list also holds the built-in commands, so it is searched for sample lines and not
  // compared whole.
  const std::string all = console.execute("help").output;
  for (const char* needle :
       {"add A B - prints A + B\n", "echo WORDS... - ", "sv_x (int) - a bounded int\n"}) {
    EXPECT_NE(all.find(needle), std::string::npos) << needle;
  }
}

// Values shown are the current ones, not the defaults. A word after the command narrows the list.
TEST_F(ConsoleDispatch, CvarlistPrintsNameEqualsValueSorted) {
  console.execute("sv_x 3");
  EXPECT_EQ(console.execute("cvarlist").output, "sv_x = 3\nui_title = Dustline\n");
  EXPECT_EQ(console.execute("cvarlist ui").output, "ui_title = Dustline\n");
}

TEST_F(ConsoleDispatch, ResetRestoresACvar) {
  console.execute("sv_x 3");
  EXPECT_TRUE(console.execute("reset sv_x").ok);
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 5);
  // add exists, but as a command, and reset looks at cvars alone.
  EXPECT_EQ(console.execute("reset add").error, "reset: no cvar named 'add'");
  EXPECT_EQ(console.execute("reset").error, "usage: reset NAME");
}

// The count is taken from the end, yet lines print oldest first: of three lines, 2 gives second
// and then third. Zero is valid and prints nothing, while a negative count is an error.
TEST_F(ConsoleDispatch, LogTailPrintsTheNewestLines) {
  log::clearTail();
  log::info("first");
  log::info("second");
  log::info("third");
  EXPECT_EQ(console.execute("log_tail 2").output, "second\nthird\n");
  EXPECT_EQ(console.execute("log_tail 0").output, "");
  EXPECT_FALSE(console.execute("log_tail -1").ok);
}

// A code that isn't a number is refused and leaves no quit request behind. Unlike a failed
// command, a successful quit drops the rest of the line, so sv_x stays 5.
TEST_F(ConsoleDispatch, QuitRecordsTheCodeAndStopsTheLine) {
  EXPECT_FALSE(console.quitRequested());
  EXPECT_FALSE(console.execute("quit soon").ok);
  EXPECT_FALSE(console.quitRequested());
  console.execute("quit 3; sv_x 9");
  EXPECT_TRUE(console.quitRequested());
  EXPECT_EQ(console.quitCode(), 3);
  EXPECT_EQ(console.findCvar("sv_x")->getInt(), 5);
}

TEST_F(ConsoleDispatch, QuitWithoutCodeMeansSuccess) {
  console.execute("quit");
  EXPECT_TRUE(console.quitRequested());
  EXPECT_EQ(console.quitCode(), 0);
}

}  // namespace
}  // namespace dl
