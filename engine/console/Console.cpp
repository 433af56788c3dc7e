/*
 * Keeps the registry of commands and cvars and runs command lines against it. execute tokenizes a
 * line and passes its commands to run; run and runCaptured both end in dispatch and differ in
 * whether output and errors reach the sink. dispatch calls a command's handler, or reads or sets a
 * cvar, and turns exceptions into failed results. Quit requests and failed expectations are
 * recorded as plain state that callers ask for afterwards.
 */
#include "engine/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/console/Builtins.h"
#include "engine/console/ScriptHost.h"

namespace dl {

struct Console::Impl {
  // infos and handlers hold the same keys, since addCommand fills both. The transparent comparator
  // allows a lookup by string_view without building a string.
  std::map<std::string, CommandInfo, std::less<>> infos;
  std::map<std::string, Handler, std::less<>> handlers;
  std::map<std::string, std::unique_ptr<Cvar>, std::less<>> cvars;
  Sink sink;
  int expectFailures = 0;
  bool quit = false;
  int quitCode = 0;

  void claim(const std::string& name) const {
    // Refuses a name that quoteWord would alter, since it could not be typed as a plain word.
    if (name.empty() || quoteWord(Word{name}) != name) {
      throw std::invalid_argument(fmt::format("console: '{}' cannot be a command or cvar name", name));
    }
    // Commands and cvars share one set of names. dispatch looks for a command first, so a cvar of
    // the same name could not be reached.
    if (infos.count(name) || cvars.count(name)) {
      throw std::invalid_argument(fmt::format("console: '{}' is already registered", name));
    }
  }
};

// impl_ has to exist before addBuiltins runs, because registering writes into it.
Console::Console() : impl_(std::make_unique<Impl>()) {
  addBuiltins(*this);
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
Console::~Console() = default;

void Console::addCommand(std::string name, std::string usage, std::string help, Handler handler) {
  // Checked before either map is touched, so a refused name leaves nothing half registered.
  impl_->claim(name);
  impl_->handlers.emplace(name, std::move(handler));
  impl_->infos.emplace(name, CommandInfo{name, std::move(usage), std::move(help)});
}

Cvar& Console::addCvar(Cvar cvar) {
  impl_->claim(cvar.name());
  // Copied because the cvar is moved from below. The returned reference stays valid for the
  // console's lifetime, as entries are not removed or replaced.
  const std::string name = cvar.name();
  auto& slot = impl_->cvars[name];
  slot = std::make_unique<Cvar>(std::move(cvar));
  return *slot;
}

Cvar* Console::findCvar(std::string_view name) {
  const auto it = impl_->cvars.find(name);
  return it == impl_->cvars.end() ? nullptr : it->second.get();
}

const Cvar* Console::findCvar(std::string_view name) const {
  const auto it = impl_->cvars.find(name);
  return it == impl_->cvars.end() ? nullptr : it->second.get();
}

const Console::CommandInfo* Console::findCommand(std::string_view name) const {
  const auto it = impl_->infos.find(name);
  return it == impl_->infos.end() ? nullptr : &it->second;
}

// Copies the entries in name order, which comes from the map.
std::vector<Console::CommandInfo> Console::commands() const {
  std::vector<CommandInfo> out;
  for (const auto& [name, info] : impl_->infos) out.push_back(info);
  return out;
}

// The pointers refer to cvars the console owns, so they must not outlive it.
std::vector<const Cvar*> Console::cvars() const {
  std::vector<const Cvar*> out;
  for (const auto& [name, cvar] : impl_->cvars) out.push_back(cvar.get());
  return out;
}

std::vector<std::string> Console::complete(std::string_view prefix) const {
  std::vector<std::string> out;
  auto collect = [&](const auto& map) {
    // Keys are sorted, so those sharing a prefix sit together. The walk starts at the first key
    // not below the prefix and ends at the first that does not match.
    for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix); ++it) {
      out.push_back(it->first);
    }
  };
  collect(impl_->infos);
  collect(impl_->cvars);
  // The two maps give two sorted runs, one after the other, which are merged into a single order
  // here.
  std::sort(out.begin(), out.end());
  return out;
}

void Console::setSink(Sink sink) {
  impl_->sink = std::move(sink);
}

void Console::print(std::string_view line, LineKind kind) {
  // Without a sink the line is dropped, though CommandCall still keeps its own copy of command
  // output.
  if (impl_->sink) impl_->sink(line, kind);
}

CommandResult Console::execute(std::string_view line, ScriptHost* host) {
  const Tokenized tokens = tokenize(line);
  if (!tokens.ok()) {
    // A line that does not tokenize does not reach dispatch, so its error is printed here, with
    // the script position in front when there is a host.
    print(host ? host->where() + ": " + tokens.error : tokens.error, LineKind::Error);
    return CommandResult::failure(tokens.error);
  }
  CommandResult total;
  for (const Command& command : tokens.commands) {
    CommandResult r = run(command, host);
    total.output += r.output;
    // Keeps the first error. Later commands on the line still run, and dispatch prints their
    // errors itself.
    if (!r.ok && total.ok) {
      total.ok = false;
      total.error = std::move(r.error);
    }
    total.wait = std::move(r.wait);
    if (quitRequested()) break;
  }
  return total;
}

CommandResult Console::run(const Command& command, ScriptHost* host) {
  return dispatch(command, host, true);
}

CommandResult Console::runCaptured(const Command& command, ScriptHost* host) {
  return dispatch(command, host, false);
}

CommandResult Console::dispatch(const Command& command, ScriptHost* host, bool forward) {
  // Success without a wait. Callers and the code below can then rely on command[0].
  if (command.empty()) return CommandResult::success();
  // Taken before the handler runs: an exec may push a new file onto the host.
  const std::string where = host ? host->where() : std::string();
  const std::string& name = command[0].text;

  CommandResult result;
  if (const auto handler = impl_->handlers.find(name); handler != impl_->handlers.end()) {
    // The at() cannot miss, because a name with a handler also has an info entry.
    CommandCall call(*this, command, impl_->infos.at(name).usage, host, forward);
    try {
      result = handler->second(call);
    } catch (const CommandError& e) {
      result = CommandResult::failure(e.what());
    } catch (const std::exception& e) {
      // A handler's bug must not take the game down with it.
      result = CommandResult::failure(fmt::format("{}: {}", name, e.what()));
    }
    // Text the handler put into its result goes through print, so it is shown and split into lines
    // like the rest. The call's full output then replaces it, including lines printed before an
    // exception.
    if (!result.output.empty()) call.print(result.output);
    result.output = call.output();
  } else if (Cvar* cvar = findCvar(name)) {
    CommandCall call(*this, command, "[VALUE]", host, forward);
    // A bare name prints the value. Otherwise the words are joined by spaces and set as one text,
    // so "title a b" would set "a b".
    if (call.argc() == 0) {
      call.print(fmt::format("{} = {}", name, cvar->text()));
    } else if (auto error = cvar->setText(call.rest(0))) {
      result = CommandResult::failure(std::move(*error));
    }
    result.output = call.output();
  } else {
    result = CommandResult::failure("unknown command: " + name);
  }

  // A captured failure is not printed. It travels in the result, and the caller decides what to
  // show.
  if (!result.ok && forward)
    print(where.empty() ? result.error : where + ": " + result.error, LineKind::Error);
  return result;
}

int Console::expectFailures() const {
  return impl_->expectFailures;
}
void Console::noteExpectFailure() {
  ++impl_->expectFailures;
}

// Records the request and returns, so the current handler still finishes. A second request
// replaces the exit code.
void Console::requestQuit(int code) {
  impl_->quit = true;
  impl_->quitCode = code;
}
bool Console::quitRequested() const {
  return impl_->quit;
}
int Console::quitCode() const {
  return impl_->quitCode;
}

}  // namespace dl
