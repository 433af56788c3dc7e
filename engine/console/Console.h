#pragma once
// The developer console: a registry of commands and cvars and the executor for lines typed at
// the overlay or read from scripts. Built-in commands are registered by the constructor.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/Command.h"
#include "engine/console/Cvar.h"
#include "engine/console/Tokenizer.h"

namespace dl {

class ScriptHost;

class Console {
 public:
  static constexpr int kMaxExecDepth = 16;

  enum class LineKind { Output, Error };
  using Handler = std::function<CommandResult(CommandCall&)>;
  using Sink = std::function<void(std::string_view line, LineKind kind)>;

  struct CommandInfo {
    std::string name;
    std::string usage;
    std::string help;
  };

  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Commands and cvars share one set of names. A taken name, or one that would not read back as
  // a single plain word, throws std::invalid_argument.
  void addCommand(std::string name, std::string usage, std::string help, Handler handler);
  // Returns the stored cvar; the reference stays valid for the console's lifetime.
  Cvar& addCvar(Cvar cvar);

  Cvar* findCvar(std::string_view name);
  const Cvar* findCvar(std::string_view name) const;
  const CommandInfo* findCommand(std::string_view name) const;
  // Both sorted by name.
  std::vector<CommandInfo> commands() const;
  std::vector<const Cvar*> cvars() const;
  // Names of commands and cvars starting with `prefix`, sorted (for the overlay's tab key).
  std::vector<std::string> complete(std::string_view prefix) const;

  // Where printed lines go: the overlay in a window, stdout when headless. None by default.
  void setSink(Sink sink);
  void print(std::string_view line, LineKind kind = LineKind::Output);

  // Runs every command of `line` at once, stopping early only for quit. The result carries all
  // printed output, the first error if any command failed, and the last command's wait (a wait
  // of an earlier command cannot be honoured here; ScriptRunner runs commands one at a time).
  // Errors are printed, prefixed with host->where() when a script runs the line.
  CommandResult execute(std::string_view line, ScriptHost* host = nullptr);
  // Runs one tokenized command, printing its output and error.
  CommandResult run(const Command& command, ScriptHost* host = nullptr);
  // Runs one command without printing anything; the output and error are only in the result.
  CommandResult runCaptured(const Command& command, ScriptHost* host = nullptr);

  // Failed expectations since the console was made; any makes a run's exit code 1.
  int expectFailures() const;
  void noteExpectFailure();

  void requestQuit(int code);
  bool quitRequested() const;
  int quitCode() const;

 private:
  CommandResult dispatch(const Command& command, ScriptHost* host, bool forward);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
