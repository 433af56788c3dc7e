#pragma once
// Splits one console line into commands and their words. Double quotes group words and may hold
// \" and \\; `//` or `#` at the start of a word comments out the rest of the line; `;` outside
// quotes separates commands.
#include <string>
#include <string_view>
#include <vector>

namespace dl {

struct Word {
  std::string text;
  // Any part of the word was in quotes: a quoted "==" is a value, not an operator.
  bool quoted = false;

  bool operator==(const Word&) const = default;
};

// The first word is the command's name. Never empty.
using Command = std::vector<Word>;

struct Tokenized {
  std::vector<Command> commands;
  // Set when the line cannot be split (an unterminated quote); then `commands` is empty, so a
  // half-read line never runs.
  std::string error;

  bool ok() const { return error.empty(); }
};

Tokenized tokenize(std::string_view line);

// A word written so that tokenize() reads it back unchanged: quoted when it was quoted or must be.
std::string quoteWord(const Word& word);
// The words of `command` from `first` on, each through quoteWord, joined by one space.
std::string joinWords(const Command& command, std::size_t first = 0);

}  // namespace dl
