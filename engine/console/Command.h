#pragma once
// What a console command handler gets (CommandCall) and gives back (CommandResult).
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/Tokenizer.h"

namespace dl {

class Console;
class ScriptHost;

struct CommandResult {
  bool ok = true;
  std::string error;
  // Every line printed during the call, each ending in '\n'. The console fills this from
  // CommandCall::print; text a handler puts here itself is printed and kept after those lines.
  std::string output;
  // When set, a script runner polls this once per frame and runs nothing further until it
  // returns true (it is also polled once right away).
  std::function<bool()> wait;

  static CommandResult success() { return {}; }
  static CommandResult failure(std::string message) { return {false, std::move(message), {}, {}}; }
  static CommandResult waitUntil(std::function<bool()> done) { return {true, {}, {}, std::move(done)}; }
};

// Thrown by the argument helpers below, and free for handlers to throw: the console catches it
// and the call fails with its message.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandCall {
 public:
  std::string name;
  // The words after the name.
  std::vector<std::string> args;

  std::size_t argc() const { return args.size(); }
  // Missing arguments throw CommandError "NAME: missing argument N (usage: ...)"; words that are
  // not numbers throw "NAME: argument N: expected an integer, got 'x'". N counts from 1.
  const std::string& arg(std::size_t i) const;
  int argInt(std::size_t i) const;
  float argFloat(std::size_t i) const;
  // As above, but an absent argument yields `fallback` (a present bad one still throws).
  int argInt(std::size_t i, int fallback) const;
  float argFloat(std::size_t i, float fallback) const;
  // The word was written in quotes.
  bool argQuoted(std::size_t i) const;
  // Arguments from `first` on joined by one space ("" when there are none).
  std::string rest(std::size_t first) const;

  // Prints one or more lines ('\n' separates them): to the console's sink unless the call is
  // being captured (as inside `expect`), and always into the result's output.
  void print(std::string_view text);
  // Failure "usage: NAME USAGE".
  CommandResult usageError() const;

  Console& console() const { return *console_; }
  // The script running this call, or null for a line typed or run directly.
  ScriptHost* host() const { return host_; }
  // True while the call's output is being collected rather than shown (inside `expect`).
  bool captured() const { return !forward_; }
  // Everything printed so far.
  const std::string& output() const { return output_; }

 private:
  friend class Console;
  CommandCall(Console& console, const Command& command, std::string_view usage, ScriptHost* host,
              bool forward);
  void capture(std::string_view text) { output_ += text; }

  Console* console_;
  ScriptHost* host_;
  std::string usage_;
  std::vector<bool> quoted_;
  bool forward_;
  std::string output_;
};

}  // namespace dl
