/*
 * Feeds scripts to the console one command at a time, so that a command's wait can suspend a
 * script and a later pump() can resume it. Loaded scripts and streams line up in a queue; pump()
 * moves the front one to a stack, splits its next line into pending commands and runs them. A file
 * included by a running command goes on top of the stack and is drained before its parent
 * continues. Loading runs nothing by itself, so the owner has to keep calling pump() until
 * finished() is true.
 */
#include "engine/console/ScriptRunner.h"

#include <fmt/format.h>

#include <deque>
#include <fstream>
#include <functional>
#include <istream>
#include <sstream>
#include <vector>

#include "engine/console/Console.h"
#include "engine/console/ScriptHost.h"
#include "engine/console/Tokenizer.h"
#include "engine/core/DataFile.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

struct Source {
  std::string name;
  fs::path folder;
  int depth = 0;
  int line = 0;
  // Either a stream read on demand or text already in memory.
  std::istream* stream = nullptr;
  std::string text;
  std::size_t pos = 0;
  // The commands of the current line still to run; an exec'd file runs before them.
  std::deque<Command> pending;

  // A final newline adds no extra line: "a\nb\n" gives "a", then "b", then false. Blank lines in
  // between are returned, which keeps the line count right. A stream read blocks until a line or
  // the end arrives.
  bool nextLine(std::string& out) {
    if (stream) return static_cast<bool>(std::getline(*stream, out));
    if (pos >= text.size()) return false;
    const std::size_t end = text.find('\n', pos);
    out = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    return true;
  }
};

// Held by value, so where() still has an answer after the source it describes has been popped.
struct Location {
  std::string name;
  int line = 0;
  fs::path folder;
  int depth = 0;
};

}  // namespace

struct ScriptRunner::Impl : ScriptHost {
  explicit Impl(Console& c) : console(c) {}

  Console& console;
  std::deque<std::unique_ptr<Source>> queue;
  std::vector<std::unique_ptr<Source>> stack;
  std::function<bool()> wait;
  // Where the running (or waiting) command came from; stays put while an exec pushes a file.
  Location current;
  int failures = 0;

  std::string where() const override { return fmt::format("{}:{}", current.name, current.line); }
  fs::path folder() const override { return current.folder; }
  int depth() const override { return current.depth; }

  // Only pushes the file; its lines run when pump() loops again. The parent's remaining commands
  // wait in its own pending list. Depth builds on the running command, so a file included from a
  // top-level script gets 1.
  CommandResult include(const fs::path& name, std::string text) override {
    auto source = std::make_unique<Source>();
    source->name = name.string();
    source->folder = name.parent_path();
    source->depth = current.depth + 1;
    source->text = std::move(text);
    stack.push_back(std::move(source));
    return CommandResult::success();
  }

  // For errors found by the runner itself. Errors of a command are printed by Console::run, and
  // pump() only counts those.
  void fail(const std::string& message) {
    ++failures;
    console.print(where() + ": " + message, Console::LineKind::Error);
  }

  Source* top() {
    // The queue is touched only when the stack is empty, so a script and all it includes finish
    // before the next one starts.
    if (stack.empty() && !queue.empty()) {
      stack.push_back(std::move(queue.front()));
      queue.pop_front();
    }
    return stack.empty() ? nullptr : stack.back().get();
  }

  // False at the end of the source.
  bool readLine(Source& source) {
    std::string line;
    if (!source.nextLine(line)) return false;
    ++source.line;
    Tokenized tokens = tokenize(line);
    if (!tokens.ok()) {
      // Set before fail() so that the message names this line and not that of the last command
      // run. Returning true lets the script go on with the next line; nothing from the bad one is
      // queued.
      current = {source.name, source.line, source.folder, source.depth};
      fail(tokens.error);
      return true;
    }
    for (Command& command : tokens.commands) source.pending.push_back(std::move(command));
    return true;
  }

  bool poll(const std::function<bool()>& done) {
    try {
      return done();
    } catch (const std::exception& e) {
      // A throwing condition counts as one failure and as done; otherwise the script would stay
      // stuck on it and fail again at every poll.
      fail(fmt::format("wait failed: {}", e.what()));
      return true;
    }
  }

  void pump() {
    if (console.quitRequested()) return;
    if (wait) {
      if (!poll(wait)) return;
      wait = nullptr;
    }
    // Has no limit per call: a script without waits runs to its end in a single pump().
    while (!console.quitRequested()) {
      Source* source = top();
      if (!source) return;
      if (source->pending.empty()) {
        // Reached only with no commands pending, so popping the source loses none. Looping again
        // picks up the parent or the next queued script.
        if (!readLine(*source)) stack.pop_back();
        continue;
      }
      const Command command = std::move(source->pending.front());
      source->pending.pop_front();
      current = {source->name, source->line, source->folder, source->depth};
      // `source` may dangle from here on: an exec pushes onto the stack.
      CommandResult result = console.run(command, this);
      if (!result.ok) ++failures;
      if (console.quitRequested()) return;
      // Polling at once lets a condition that already holds continue in the same pump(). Otherwise
      // the next pump() resumes after this command, which has already left pending.
      if (result.wait && !poll(result.wait)) {
        wait = std::move(result.wait);
        return;
      }
    }
  }
};

ScriptRunner::ScriptRunner(Console& console) : impl_(std::make_unique<Impl>(console)) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::load(const std::filesystem::path& path) {
  // Same reader as exec: a FIFO or a device named as the script must not block the run.
  DataFileRead read = readRegularFile(path.string());
  if (!read.text) {
    // Counted as a failure, so a script that cannot be read makes the exit code 1 even if nothing
    // runs.
    ++impl_->failures;
    impl_->console.print(read.missing ? fmt::format("cannot open script '{}'", path.string())
                                      : fmt::format("cannot open script '{}': {}", path.string(), read.error),
                         Console::LineKind::Error);
    return false;
  }
  std::error_code ec;
  // An absolute folder keeps relative exec paths stable if the working directory changes later.
  // The name stays as given, for messages.
  fs::path absolute = fs::absolute(path, ec);
  loadText(std::move(*read.text), path.string(), ec ? path.parent_path() : absolute.parent_path());
  return true;
}

void ScriptRunner::loadText(std::string text, std::string name, std::filesystem::path folder) {
  auto source = std::make_unique<Source>();
  source->name = std::move(name);
  source->folder = std::move(folder);
  source->text = std::move(text);
  impl_->queue.push_back(std::move(source));
}

void ScriptRunner::appendStream(std::istream& in, std::string name) {
  auto source = std::make_unique<Source>();
  source->name = std::move(name);
  // The stream is borrowed and must outlive its reading. The folder stays empty, since there is no
  // file to resolve paths against.
  source->stream = &in;
  impl_->queue.push_back(std::move(source));
}

void ScriptRunner::pump() {
  impl_->pump();
}

bool ScriptRunner::finished() const {
  // A quit finishes the run even with sources left over.
  return quitRequested() || (!impl_->wait && impl_->stack.empty() && impl_->queue.empty());
}

bool ScriptRunner::waiting() const {
  return static_cast<bool>(impl_->wait);
}

bool ScriptRunner::quitRequested() const {
  return impl_->console.quitRequested();
}

int ScriptRunner::failures() const {
  return impl_->failures;
}

int ScriptRunner::exitCode() const {
  // Failures override the requested code: quit with 3 after one failed command still gives 1, and
  // a clean run gives 3.
  if (impl_->failures > 0 || impl_->console.expectFailures() > 0) return 1;
  return impl_->console.quitCode();
}

}  // namespace dl
