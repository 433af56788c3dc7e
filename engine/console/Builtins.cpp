/*
 * Defines the console's built-in commands, which addBuiltins registers in one call. Handlers
 * receive a CommandCall, print through it and report the outcome as a CommandResult. The exec
 * command reads a file and passes its text to the running ScriptHost or, when there is none, to an
 * ImmediateHost that runs it line by line on the spot; an exec inside that file comes back through
 * include() one level deeper. The expect command runs another command with its output captured and
 * compares the text.
 */
#include "engine/console/Builtins.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/console/Console.h"
#include "engine/console/ScriptHost.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// Inner whitespace stays: for " a b " first is 1 and last is 3, which gives "a b". Text of nothing
// but whitespace gives an empty string.
std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Multi-line output stays on one error line.
std::string oneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string describe(const Cvar& cvar) {
  std::string out =
      fmt::format("{} = {} ({}, default {}", cvar.name(), cvar.text(), cvar.typeName(), cvar.defaultText());
  // Bounds are printed in the cvar's own type. Narrowing to float keeps the text short: a bound
  // that came from 0.1f prints as 0.1, not 0.10000000149011612.
  auto bound = [&](double v) {
    return cvar.type() == Cvar::Type::Int ? fmt::format("{}", static_cast<long long>(v))
                                          : fmt::format("{}", static_cast<float>(v));
  };
  if (cvar.min()) out += fmt::format(", min {}", bound(*cvar.min()));
  if (cvar.max()) out += fmt::format(", max {}", bound(*cvar.max()));
  return out + ")";
}

// Runs an exec'd file at once when no script runner is around (a line typed or run directly).
// It cannot wait, so a command that needs to is reported as a failure.
class ImmediateHost : public ScriptHost {
 public:
  ImmediateHost(Console& console, bool captured, fs::path file, int depth)
      : console_(console), captured_(captured), file_(std::move(file)), depth_(depth) {}

  std::string where() const override { return fmt::format("{}:{}", file_.string(), line_); }
  fs::path folder() const override { return file_.parent_path(); }
  int depth() const override { return depth_; }

  // The child runs to its end before this returns, so it can live on the stack. Its depth is what
  // exec() checks against the limit, and its file path makes nested relative names resolve beside
  // that file.
  CommandResult include(const fs::path& name, std::string text) override {
    ImmediateHost child(console_, captured_, name, depth_ + 1);
    return child.runAll(text);
  }

 private:
  // Carries on after a failing line and counts the errors; the result is a failure if there was at
  // least one.
  CommandResult runAll(const std::string& text) {
    CommandResult total;
    int failed = 0;
    auto fail = [&](const std::string& message) {
      ++failed;
      // A captured run prints no message here; its caller learns of the errors through the count
      // in total.error.
      if (!captured_) console_.print(where() + ": " + message, Console::LineKind::Error);
    };
    std::istringstream in(text);
    std::string line;
    while (!console_.quitRequested() && std::getline(in, line)) {
      // Counted before the line runs, so where() gives line numbers starting at 1.
      ++line_;
      const Tokenized tokens = tokenize(line);
      if (!tokens.ok()) fail(tokens.error);
      for (const Command& command : tokens.commands) {
        CommandResult r = captured_ ? console_.runCaptured(command, this) : console_.run(command, this);
        // Shown output is already on the sink; only a captured run hands it up.
        if (captured_) total.output += r.output;
        if (!r.ok) ++failed;
        // The wait condition is polled once. If it already holds, the command counts as done; one
        // that needs a later frame, as scene does, is reported as a failure although its request
        // was already made.
        if (r.ok && r.wait && !r.wait()) {
          fail(fmt::format("{} has to wait, which only a running script can do; run the file as a script",
                           command[0].text));
        }
        // Also stops between commands that share a line, so nothing after a quit is run.
        if (console_.quitRequested()) break;
      }
    }
    if (failed > 0) {
      total.ok = false;
      total.error = fmt::format("exec {}: {} error{}", file_.string(), failed, failed == 1 ? "" : "s");
    }
    return total;
  }

  Console& console_;
  bool captured_;
  fs::path file_;
  int depth_;
  int line_ = 0;
};

// Finds what the name means, whatever kind of file it is: reading decides whether it is usable.
std::optional<fs::path> resolve(const fs::path& given, const ScriptHost* host) {
  // The error_code overloads do not throw, so a path that cannot be examined counts as not found.
  std::error_code ec;
  if (given.is_absolute()) {
    if (fs::exists(given, ec)) return given;
    return std::nullopt;
  }
  // The running script's folder wins over the working directory when both hold the file.
  if (host && !host->folder().empty()) {
    const fs::path beside = host->folder() / given;
    if (fs::exists(beside, ec)) return beside;
  }
  if (fs::exists(given, ec)) return fs::absolute(given, ec);
  return std::nullopt;
}

CommandResult exec(CommandCall& call) {
  if (call.argc() != 1) return call.usageError();
  const fs::path given = call.arg(0);
  ScriptHost* host = call.host();
  // Checked before the file is looked up, so a script that execs itself ends with an error instead
  // of recursing without end. A typed exec starts from depth 0.
  if ((host ? host->depth() : 0) >= Console::kMaxExecDepth) {
    return CommandResult::failure(fmt::format("exec {}: more than {} files deep; does a script exec itself?",
                                              given.string(), Console::kMaxExecDepth));
  }
  const auto path = resolve(given, host);
  if (!path) {
    const std::string places = host && !host->folder().empty()
                                   ? fmt::format("'{}' or the working directory", host->folder().string())
                                   : std::string("the working directory");
    return CommandResult::failure(fmt::format("exec: cannot find '{}' in {}", given.string(), places));
  }
  // A FIFO would block the console, a device would never end.
  const DataFileRead read = readRegularFile(path->string());
  if (!read.text)
    return CommandResult::failure(fmt::format("exec: cannot read '{}': {}", path->string(), read.error));
  if (host) return host->include(*path, *read.text);
  // The root stands for no file and runs no lines itself. It exists to call include(), which gives
  // the first file depth 1.
  ImmediateHost root(call.console(), call.captured(), fs::path(), 0);
  return root.include(*path, *read.text);
}

CommandResult expect(CommandCall& call) {
  // The last unquoted operator splits, so an inner command may itself contain "==".
  std::optional<std::size_t> op;
  // Each match overwrites the one before, so the last operator wins. In expect echo a == b == "a
  // == b" the inner command is echo a == b, and the quoted word is the value. A quoted "==" does
  // not count as an operator.
  for (std::size_t i = 0; i < call.argc(); ++i) {
    if (!call.argQuoted(i) && (call.args[i] == "==" || call.args[i] == "!=")) op = i;
  }
  if (!op || *op == 0) return call.usageError();
  const bool equal = call.args[*op] == "==";
  Command inner;
  // The quoting goes along with each word because commands may depend on it: scene reads a bare 3
  // as a build index but a quoted "3" as a name.
  for (std::size_t i = 0; i < *op; ++i) inner.push_back(Word{call.args[i], call.argQuoted(i)});
  const std::string value = call.rest(*op + 1);

  const CommandResult r = call.console().runCaptured(inner, call.host());
  auto fail = [&](const std::string& message) {
    // Noted on the console as well as returned, so a failed expectation is recorded apart from
    // ordinary command errors.
    call.console().noteExpectFailure();
    return CommandResult::failure(fmt::format("expect failed: {}: {}", joinWords(inner), message));
  };
  // An inner command that fails also fails the expectation for !=, even though its output may
  // differ from the value.
  if (!r.ok) return fail(r.error);
  const std::string found = trim(r.output);
  // Newlines are escaped just for the message; the comparison above uses the real output.
  if (equal && found != value) return fail(fmt::format("expected '{}', found '{}'", value, oneLine(found)));
  if (!equal && found == value) return fail(fmt::format("expected anything but '{}', found it", value));
  return CommandResult::success();
}

CommandResult help(CommandCall& call) {
  Console& console = call.console();
  if (call.argc() > 1) return call.usageError();
  if (call.argc() == 0) {
    for (const auto& info : console.commands()) {
      // The trim removes the space left behind when a command has no usage text.
      call.print(trim(fmt::format("{} {}", info.name, info.usage)) + " - " + info.help);
    }
    for (const Cvar* cvar : console.cvars())
      call.print(fmt::format("{} ({}) - {}", cvar->name(), cvar->typeName(), cvar->help()));
    return CommandResult::success();
  }
  const std::string& name = call.arg(0);
  // Commands are looked up first, so a command hides a cvar of the same name here.
  if (const auto* info = console.findCommand(name)) {
    call.print(trim(fmt::format("usage: {} {}", info->name, info->usage)));
    call.print(info->help);
  } else if (const Cvar* cvar = console.findCvar(name)) {
    call.print(describe(*cvar));
    call.print(cvar->help());
  } else {
    return CommandResult::failure(fmt::format("help: no command or cvar named '{}'", name));
  }
  return CommandResult::success();
}

}  // namespace

// The handlers capture nothing and reach the console through the call, so they keep no state of
// their own between runs.
void addBuiltins(Console& console) {
  console.addCommand("echo", "WORDS...", "prints the words joined by a space", [](CommandCall& call) {
    call.print(call.rest(0));
    return CommandResult::success();
  });

  console.addCommand("help", "[NAME]", "lists commands and cvars, or describes one", help);

  console.addCommand("cvarlist", "[PREFIX]", "prints 'name = value' for every cvar (starting with PREFIX)",
                     [](CommandCall& call) {
                       if (call.argc() > 1) return call.usageError();
                       // Without an argument the prefix is empty, and every name starts with that.
                       const std::string prefix = call.argc() ? call.args[0] : std::string();
                       for (const Cvar* cvar : call.console().cvars()) {
                         if (cvar->name().starts_with(prefix))
                           call.print(cvar->name() + " = " + cvar->text());
                       }
                       return CommandResult::success();
                     });

  console.addCommand("reset", "NAME", "sets a cvar back to its default", [](CommandCall& call) {
    if (call.argc() != 1) return call.usageError();
    Cvar* cvar = call.console().findCvar(call.args[0]);
    if (!cvar) return CommandResult::failure(fmt::format("reset: no cvar named '{}'", call.args[0]));
    cvar->reset();
    return CommandResult::success();
  });

  console.addCommand(
      "exec", "FILE",
      "runs a script file; a relative path is looked up beside the running script, then in the "
      "working directory",
      exec);

  console.addCommand("log_tail", "[N]", "prints the last N lines of the debug log (default 20)",
                     [](CommandCall& call) {
                       if (call.argc() > 1) return call.usageError();
                       const int n = call.argInt(0, 20);
                       // Must come before the cast below, where -1 would turn into a huge unsigned
                       // count.
                       if (n < 0) return CommandResult::failure("log_tail: N must not be negative");
                       for (const std::string& line : log::tail(static_cast<std::size_t>(n)))
                         call.print(line);
                       return CommandResult::success();
                     });

  console.addCommand("expect", "COMMAND... == VALUE | COMMAND... != VALUE",
                     "runs COMMAND and fails unless its trimmed output equals (or differs from) VALUE",
                     expect);

  console.addCommand("quit", "[CODE]", "stops the run with exit code CODE (default 0)",
                     [](CommandCall& call) {
                       if (call.argc() > 1) return call.usageError();
                       // Only asks for the stop: the handler still returns normally, and loops
                       // such as runAll() look at quitRequested() before going on.
                       call.console().requestQuit(call.argInt(0, 0));
                       return CommandResult::success();
                     });
}

}  // namespace dl
