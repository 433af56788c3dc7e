// exec run straight from the console (no script runner): relative paths, nesting, errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "tests/engine/console/ConsoleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using Lines = std::vector<std::string>;

// Gives each test its own folder for scripts, next to the recording console. Scripts are named by
// full path when typed, so the results do not depend on where the tests are started.
class ConsoleExec : public test::RecordingConsole {
 protected:
  std::string path(const std::string& name) const { return dir.file(name); }
  void write(const std::string& name, const std::string& text) const {
    test::writeFile(dir.path() / name, text);
  }

  test::TempDir dir;
};

// The comment and the blank line must produce neither output nor errors, and the semicolon splits
// one line into two commands. The last line ends in CRLF, so a carriage return left in place would
// show up as "three\r".
TEST_F(ConsoleExec, RunsEveryLineOfTheFile) {
  write("a.cfg", "echo one\n// a comment\n\necho two; echo three\r\n");
  const CommandResult r = console.execute("exec " + path("a.cfg"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(printed, (Lines{"one", "two", "three"}));
}

// b.cfg exists both beside sub/a.cfg and in the working directory, and the nearer one must win.
// only_cwd.cfg exists only in the working directory, which proves the fallback.
TEST_F(ConsoleExec, RelativePathsLookBesideTheIncludingScriptFirst) {
  test::TempDir cwd;
  test::writeFile(cwd.path() / "b.cfg", "echo b from the working directory\n");
  test::writeFile(cwd.path() / "only_cwd.cfg", "echo only in the working directory\n");
  write("sub/a.cfg", "exec b.cfg\nexec only_cwd.cfg\n");
  write("sub/b.cfg", "echo b beside a\n");
  write("main.cfg", "exec sub/a.cfg\n");

  // Declared after cwd, so the previous directory is restored before the temporary one is
  // destroyed.
  test::WorkingDirectory in(cwd.path());
  EXPECT_TRUE(console.execute("exec " + path("main.cfg")).ok);
  EXPECT_EQ(printed, (Lines{"b beside a", "only in the working directory"}));

  printed.clear();
  EXPECT_TRUE(console.execute("exec b.cfg").ok) << "a typed line looks in the working directory";
  EXPECT_EQ(printed, Lines{"b from the working directory"});
}

TEST_F(ConsoleExec, ErrorsNameTheFileAndLineAndFailTheExec) {
  write("bad.cfg", "echo fine\nnope\necho \"open\n");
  const CommandResult r = console.execute("exec " + path("bad.cfg"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "exec " + path("bad.cfg") + ": 2 errors");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], path("bad.cfg") + ":2: unknown command: nope");
  EXPECT_EQ(errors[1], path("bad.cfg") + ":3: unterminated quote (opened at column 6)");
  EXPECT_EQ(errors[2], r.error);
  EXPECT_EQ(printed, Lines{"fine"});
}

TEST_F(ConsoleExec, MissingFileIsAnError) {
  const CommandResult r = console.execute("exec nowhere.cfg");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "exec: cannot find 'nowhere.cfg' in the working directory");
  EXPECT_EQ(console.execute("exec").error, "usage: exec FILE");
}

// Opening a FIFO for reading normally blocks until something opens it for writing. Nothing does so
// here, so a plain open would hang the test instead of failing it.
TEST_F(ConsoleExec, AFolderOrAFifoIsNamedForWhatItIsAndNeverBlocks) {
  std::filesystem::create_directories(dir.path() / "folder.cfg");
  ASSERT_EQ(::mkfifo(path("pipe.cfg").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* why;
  };
  for (const Case& c :
       {Case{"folder.cfg", "found a folder"}, Case{"pipe.cfg", "found a device, pipe or socket"}}) {
    SCOPED_TRACE(c.name);
    const CommandResult r = console.execute("exec " + path(c.name));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "exec: cannot read '" + path(c.name) + "': expected a regular file, " + c.why);
  }
}

TEST_F(ConsoleExec, SelfExecStopsAtTheDepthLimit) {
  write("loop.cfg", "echo round\nexec loop.cfg\n");
  const CommandResult r = console.execute("exec " + path("loop.cfg"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(printed.size(), static_cast<std::size_t>(Console::kMaxExecDepth));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0],
            path("loop.cfg") + ":2: exec loop.cfg: more than 16 files deep; does a script exec itself?");
}

// With no runner there is nobody to poll the condition again on a later frame. It is tried at
// least once, and as it does not hold, the command fails instead of blocking.
TEST_F(ConsoleExec, AWaitCannotBeHonouredWithoutARunner) {
  bool polled = false;
  console.addCommand("never", "", "waits forever", [&](CommandCall&) {
    return CommandResult::waitUntil([&] {
      polled = true;
      return false;
    });
  });
  write("w.cfg", "never\necho after\n");
  EXPECT_FALSE(console.execute("exec " + path("w.cfg")).ok);
  EXPECT_TRUE(polled);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(
      errors[0],
      path("w.cfg") + ":1: never has to wait, which only a running script can do; run the file as a script");
}

// The output of the executed file goes to the comparison instead of the sink, which is why nothing
// is printed.
TEST_F(ConsoleExec, ExpectCanCaptureAnExecutedFile) {
  write("say.cfg", "echo from file\n");
  EXPECT_TRUE(console.execute("expect exec " + path("say.cfg") + " == from file").ok);
  EXPECT_TRUE(printed.empty());
}

// The exit code stays on the console after the file has stopped, so it is read from there and not
// from the result of execute.
TEST_F(ConsoleExec, QuitInsideAFileStopsIt) {
  write("q.cfg", "echo before\nquit 2\necho after\n");
  console.execute("exec " + path("q.cfg"));
  EXPECT_EQ(printed, Lines{"before"});
  EXPECT_EQ(console.quitCode(), 2);
}

}  // namespace
}  // namespace dl
