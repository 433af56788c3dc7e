/*
 * Drives scripts through the runner one frame at a time and checks when each line runs, what is
 * reported and which exit code results. The fixture adds a command that waits for a number of
 * frames and a step that pumps the runner and then advances the frame counter. Tests queue text,
 * files or a stream, step, and compare the lines printed so far. A command that has to wait
 * suspends everything queued behind it until a later pump finds its condition true, so the exact
 * number of steps matters in most expectations.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/console/ScriptRunner.h"
#include "tests/engine/console/ConsoleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using Lines = std::vector<std::string>;

// A runner over a console with a fake `frames N`: its wait holds until the test has stepped N
// frames, the way the engine's frame counter would.
class Runner : public test::RecordingConsole {
 protected:
  Runner() {
    console.addCommand("frames", "N", "waits N frames", [this](CommandCall& call) {
      // The target is fixed when the command runs, not when the script is loaded, so a wait later
      // in a script counts from the frame it is reached.
      const int target = frame + call.argInt(0);
      return CommandResult::waitUntil([this, target] {
        ++polls;
        return frame >= target;
      });
    });
  }

  // One frame of the game loop.
  void step() {
    // The pump comes before the increment, so a wait of N started in one step is first satisfied
    // in the Nth step after it. Swapping the two would not change that distance, but the first
    // pump would see frame 1 instead of 0.
    runner.pump();
    ++frame;
  }
  // The limit turns a wait that never holds into a failed expectation instead of an endless loop.
  int stepUntilFinished(int limit = 100) {
    int steps = 0;
    while (!runner.finished() && steps < limit) {
      step();
      ++steps;
    }
    return steps;
  }

  // The console belongs to the base class, so it is built before the runner and destroyed after
  // it.
  ScriptRunner runner{console};
  int frame = 0;
  int polls = 0;
};

TEST_F(Runner, LineAfterAWaitRunsOnlyOnceItHolds) {
  // The wait starts at frame 0 with target 3. The pumps at frames 1 and 2 find it unmet, and the
  // fourth step, at frame 3, prints b. That makes four polls: one at frame 0 and one at each of
  // the three later frames.
  runner.loadText("echo a\nframes 3\necho b\n", "t.cfg");
  step();
  EXPECT_EQ(printed, Lines{"a"});
  EXPECT_TRUE(runner.waiting());
  EXPECT_FALSE(runner.finished());
  step();
  step();
  EXPECT_EQ(printed, Lines{"a"}) << "after two of three frames";
  step();
  EXPECT_EQ(printed, (Lines{"a", "b"}));
  EXPECT_TRUE(runner.finished());
  EXPECT_EQ(polls, 4) << "one poll when the command returns, then one per pump";
}

TEST_F(Runner, WaitBlocksTheRestOfItsOwnLine) {
  runner.loadText("frames 2; echo same line\necho next line\n", "t.cfg");
  step();
  step();
  EXPECT_TRUE(printed.empty());
  step();
  EXPECT_EQ(printed, (Lines{"same line", "next line"}));
}

// The target equals the current frame, so the poll made when the command returns already holds and
// the same pump goes on to the next line.
TEST_F(Runner, SatisfiedWaitDoesNotCostAFrame) {
  runner.loadText("echo a\nframes 0\necho b\n", "t.cfg");
  step();
  EXPECT_EQ(printed, (Lines{"a", "b"}));
  EXPECT_TRUE(runner.finished());
}

TEST_F(Runner, WaitsInsideAnExecutedFileHoldTheIncludingScriptToo) {
  test::TempDir dir;
  test::writeFile(dir.path() / "sub.cfg", "echo sub 1\nframes 2\necho sub 2\n");
  // The rest of the exec line must wait for sub.cfg to end. The third step, at frame 2, finishes
  // both and then starts "frames 1" with target 3, which leaves "main end" for the fourth step.
  test::writeFile(dir.path() / "main.cfg", "exec sub.cfg; echo rest of line\nframes 1\necho main end\n");
  ASSERT_TRUE(runner.load(dir.file("main.cfg")));

  step();
  EXPECT_EQ(printed, Lines{"sub 1"});
  step();
  EXPECT_EQ(printed, Lines{"sub 1"});
  step();
  EXPECT_EQ(printed, (Lines{"sub 1", "sub 2", "rest of line"}));
  step();
  EXPECT_EQ(printed, (Lines{"sub 1", "sub 2", "rest of line", "main end"}));
  EXPECT_TRUE(runner.finished());
  EXPECT_EQ(runner.exitCode(), 0);
}

// Errors are listed in the order they occur, and the script goes on after each one. The runner
// adds no summary for the failed exec, so the count is 3, one for each bad line.
TEST_F(Runner, ErrorsNameTheFileAndLineTheyCameFrom) {
  test::TempDir dir;
  test::writeFile(dir.path() / "inc.cfg", "echo fine\nbogus arg\n");
  test::writeFile(dir.path() / "main.cfg", "exec inc.cfg\nfoo\necho \"open\n");
  runner.load(dir.file("main.cfg"));
  stepUntilFinished();
  const std::string inc = (dir.path() / "inc.cfg").string();
  EXPECT_EQ(errors,
            (Lines{inc + ":2: unknown command: bogus", dir.file("main.cfg") + ":2: unknown command: foo",
                   dir.file("main.cfg") + ":3: unterminated quote (opened at column 6)"}));
  EXPECT_EQ(runner.failures(), 3);
  EXPECT_EQ(runner.exitCode(), 1);
}

// The loaded file itself does not count towards the limit, so "round" appears 17 times here,
// against 16 when the file is started by a typed exec. The refusal is reported once and not
// repeated by the enclosing levels.
TEST_F(Runner, SelfExecStopsAtTheDepthLimit) {
  test::TempDir dir;
  test::writeFile(dir.path() / "loop.cfg", "echo round\nexec loop.cfg\n");
  runner.load(dir.file("loop.cfg"));
  stepUntilFinished();
  EXPECT_EQ(printed.size(), static_cast<std::size_t>(Console::kMaxExecDepth + 1))
      << "the loaded file plus 16 execs";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], (dir.path() / "loop.cfg").string() +
                           ":2: exec loop.cfg: more than 16 files deep; does a script exec itself?");
  EXPECT_EQ(runner.exitCode(), 1);
}

struct ExitCase {
  const char* label;
  const char* script;
  int exitCode;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.script;
}

// Runner already derives from the GoogleTest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class RunnerExitCode : public Runner, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(RunnerExitCode, FollowsQuitUnlessSomethingFailed) {
  runner.loadText(GetParam().script, "t.cfg");
  stepUntilFinished();
  EXPECT_TRUE(runner.finished());
  EXPECT_EQ(runner.exitCode(), GetParam().exitCode);
}

// Any failure gives 1, even when a later quit asks for another code: "nope" followed by "quit 5"
// ends with 1. In the last case an unknown command after "quit 4" would turn the 4 into 1 if it
// ran. PassedExpect has no final newline, which shows that an unterminated last line still runs.
const ExitCase kExits[] = {
    ExitCase{"Clean", "echo hi\n", 0},
    ExitCase{"Quit", "quit 3\n", 3},
    ExitCase{"QuitDefault", "quit\n", 0},
    ExitCase{"PassedExpect", "expect echo a == a\nquit 2", 2},
    ExitCase{"FailedExpect", "expect echo a == b\nquit 0\n", 1},
    ExitCase{"FailedExpectThenQuitCode", "expect echo a != a\nquit 4\n", 1},
    ExitCase{"UnknownCommand", "nope\nquit 5\n", 1},
    ExitCase{"BadArgument", "frames x\n", 1},
    ExitCase{"BadQuitCode", "quit soon\n", 1},
    ExitCase{"UsageError", "help help help\n", 1},
    ExitCase{"UnterminatedQuote", "echo \"half\n", 1},
    ExitCase{"NothingAfterQuitRuns", "quit 4\nnope\n", 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunnerExitCode, ::testing::ValuesIn(kExits),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(Runner, QuitStopsTheScript) {
  runner.loadText("echo a\nquit 2\necho b\n", "t.cfg");
  // Quit must also drop sources queued behind the current one, and the extra step at the end
  // confirms that none of them starts later.
  runner.loadText("echo later source\n", "u.cfg");
  step();
  EXPECT_EQ(printed, Lines{"a"});
  EXPECT_TRUE(runner.quitRequested());
  EXPECT_TRUE(runner.finished());
  step();
  EXPECT_EQ(printed, Lines{"a"});
}

TEST_F(Runner, StreamRunsAfterTheFileAndIsReadLazily) {
  // The runner reads from this stream while it is being pumped, so the stream must live as long as
  // the steps that follow.
  std::istringstream in("echo in 1\nframes 1\necho in 2\n");
  runner.loadText("echo file 1\nframes 1\necho file 2\n", "t.cfg");
  runner.appendStream(in);

  step();
  EXPECT_EQ(printed, Lines{"file 1"});
  EXPECT_EQ(in.tellg(), 0) << "the stream waits until the file is done";
  step();
  EXPECT_EQ(printed, (Lines{"file 1", "file 2", "in 1"}));
  // "echo in 1" and "frames 1" take 10 and 9 bytes with their newlines, 19 together. Reading ahead
  // would hold up an interactive input, where the next line may not have been typed yet.
  EXPECT_EQ(in.tellg(), std::streampos(19)) << "read up to the waiting line only";
  step();
  EXPECT_EQ(printed, (Lines{"file 1", "file 2", "in 1", "in 2"}));
  EXPECT_TRUE(runner.finished());
}

TEST_F(Runner, StreamErrorsNameTheStream) {
  std::istringstream in("echo ok\nwhat\n");
  runner.appendStream(in);
  stepUntilFinished();
  EXPECT_EQ(errors, Lines{"stdin:2: unknown command: what"});
  EXPECT_EQ(runner.exitCode(), 1);
}

// A load that fails still counts as a failure of the run, so the exit code is 1 although no line
// was executed.
TEST_F(Runner, AFifoAsTheScriptFailsTheRunWithoutBlocking) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe.cfg").c_str(), 0600), 0);
  EXPECT_FALSE(runner.load(dir.file("pipe.cfg")));
  EXPECT_EQ(errors, Lines{"cannot open script '" + dir.file("pipe.cfg") +
                          "': expected a regular file, found a device, pipe or socket"});
  EXPECT_EQ(runner.exitCode(), 1);
}

TEST_F(Runner, MissingScriptFailsTheRun) {
  test::TempDir dir;
  EXPECT_FALSE(runner.load(dir.file("absent.cfg")));
  EXPECT_EQ(errors, Lines{"cannot open script '" + dir.file("absent.cfg") + "'"});
  EXPECT_TRUE(runner.finished());
  EXPECT_EQ(runner.exitCode(), 1);
}

// Finished is a state that new text can undo. The wait starts in the pump at frame 1 with target
// 2, so "typed" appears one step later.
TEST_F(Runner, TextQueuedAfterFinishingRunsOnTheNextPump) {
  runner.loadText("echo first\n", "console");
  step();
  EXPECT_TRUE(runner.finished());
  runner.loadText("frames 1; echo typed", "console");
  EXPECT_FALSE(runner.finished());
  step();
  step();
  EXPECT_EQ(printed, (Lines{"first", "typed"}));
}

TEST_F(Runner, ThrowingWaitIsAFailureNotACrash) {
  console.addCommand("flaky", "", "wait that throws", [](CommandCall&) {
    // The return type is written out because a body that only throws would be deduced as void,
    // which cannot serve as a condition.
    return CommandResult::waitUntil([]() -> bool { throw std::runtime_error("scene gone"); });
  });
  runner.loadText("flaky\necho after\n", "t.cfg");
  stepUntilFinished();
  // The exception is turned into an error with the line of the waiting command, and the script
  // then continues with the next line.
  EXPECT_EQ(errors, Lines{"t.cfg:1: wait failed: scene gone"});
  EXPECT_EQ(printed, Lines{"after"});
  EXPECT_EQ(runner.exitCode(), 1);
}

}  // namespace
}  // namespace dl
