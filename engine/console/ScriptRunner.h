#pragma once
// Runs console scripts a little per frame. Sources form a stack: the top-level sources (files,
// text, an input stream) run one after another, and a file exec'd by a running line is pushed on
// top and runs to its end before the rest of the line that exec'd it. A command that returns a
// wait stops the run until its predicate holds, polled once per pump.
//
//   ScriptRunner runner(console);
//   runner.load("scenario.cfg");
//   runner.appendStream(std::cin);
//   while (!runner.finished()) { runner.pump(); stepFrame(); }
//   return runner.exitCode();
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace dl {

class Console;

class ScriptRunner {
 public:
  explicit ScriptRunner(Console& console);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Queues a script file after the sources already queued; relative exec paths inside it look
  // beside it first. An unreadable file prints an error, counts as a failure and returns false.
  bool load(const std::filesystem::path& path);
  // Queues `text` as a script called `name` in errors ("name:LINE: ..."). A line typed at the
  // overlay goes here too, so its waits and execs behave as in a file.
  void loadText(std::string text, std::string name, std::filesystem::path folder = {});
  // Queues a stream read lazily, one line per command line, until it ends. The stream must
  // outlive the runner or its end.
  void appendStream(std::istream& in, std::string name = "stdin");

  // Call once per frame: polls a pending wait, then runs lines until one waits or all sources
  // are used up or quit was asked for.
  void pump();

  // Every source is used up with no wait pending, or quit was asked for.
  bool finished() const;
  bool waiting() const;
  bool quitRequested() const;
  // Lines that failed (errors, failed expects, unreadable sources).
  int failures() const;
  // The quit code, but 1 once any line failed or any expect failed.
  int exitCode() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
