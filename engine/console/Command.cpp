/*
 * Gives a command handler its arguments and collects what it prints. The constructor splits a
 * tokenized command into a name and arguments, and the typed getters convert an argument when
 * asked. Bad input leaves the getters as a CommandError, which Console turns into a failed result.
 * Printed lines are stored in the call and, unless it is captured, also passed to the console.
 */
#include "engine/console/Command.h"

#include <fmt/format.h>

#include "engine/console/Console.h"
#include "engine/console/ValueText.h"

namespace dl {

CommandCall::CommandCall(Console& console, const Command& command, std::string_view usage, ScriptHost* host,
                         bool forward)
    : console_(&console), host_(host), usage_(usage), forward_(forward) {
  name = command.empty() ? std::string() : command[0].text;
  for (std::size_t i = 1; i < command.size(); ++i) {
    args.push_back(command[i].text);
    // Pushed together with args, so both vectors share the same indexes.
    quoted_.push_back(command[i].quoted);
  }
}

const std::string& CommandCall::arg(std::size_t i) const {
  if (i >= args.size()) {
    // Indexes start at 0 in code but at 1 in messages, so arg(0) on a call without arguments
    // reports "missing argument 1".
    throw CommandError(fmt::format("{}: missing argument {} (usage: {} {})", name, i + 1, name, usage_));
  }
  return args[i];
}

int CommandCall::argInt(std::size_t i) const {
  const std::string& word = arg(i);
  const auto value = parseInt(word);
  if (!value)
    throw CommandError(fmt::format("{}: argument {}: expected an integer, got '{}'", name, i + 1, word));
  return *value;
}

float CommandCall::argFloat(std::size_t i) const {
  const std::string& word = arg(i);
  const auto value = parseFloat(word);
  if (!value)
    throw CommandError(fmt::format("{}: argument {}: expected a number, got '{}'", name, i + 1, word));
  return *value;
}

int CommandCall::argInt(std::size_t i, int fallback) const {
  return i < args.size() ? argInt(i) : fallback;
}

float CommandCall::argFloat(std::size_t i, float fallback) const {
  return i < args.size() ? argFloat(i) : fallback;
}

bool CommandCall::argQuoted(std::size_t i) const {
  // An absent argument counts as unquoted, so callers need no range check.
  return i < quoted_.size() && quoted_[i];
}

std::string CommandCall::rest(std::size_t first) const {
  std::string out;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (i > first) out += ' ';
    out += args[i];
  }
  return out;
}

// "a\nb" and "a\nb\n" both print two lines, and an empty text prints one empty line.
void CommandCall::print(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    // Stored whether or not the line is shown, and given its '\n' even when the text had none.
    output_.append(line).push_back('\n');
    if (forward_) console_->print(line);
    // A trailing '\n' ends the last line rather than starting an empty one.
    if (end == std::string_view::npos || end + 1 == text.size()) break;
    start = end + 1;
  }
}

CommandResult CommandCall::usageError() const {
  return CommandResult::failure(fmt::format("usage: {} {}", name, usage_));
}

}  // namespace dl
