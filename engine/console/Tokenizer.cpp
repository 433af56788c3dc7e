/*
 * Splits a console line into commands in a single pass, and writes words back as text that splits
 * the same way. The quoting rules in quoteWord mirror the reading rules in tokenize, so a change
 * to separators, escapes or comment marks must be made in both.
 */
#include "engine/console/Tokenizer.h"

#include <fmt/format.h>

namespace dl {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool startsComment(std::string_view line, std::size_t i) {
  return line[i] == '#' || (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/');
}

}  // namespace

Tokenized tokenize(std::string_view line) {
  Tokenized out;
  Command command;
  std::size_t i = 0;
  const std::size_t n = line.size();

  auto endCommand = [&] {
    // Empty commands are dropped, so "a;;b;" gives just a and b.
    if (!command.empty()) out.commands.push_back(std::move(command));
    command.clear();
  };

  while (i < n) {
    const char c = line[i];
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == ';') {
      endCommand();
      ++i;
      continue;
    }
    // Checked only between words, so a//b stays one word.
    if (startsComment(line, i)) break;

    Word word;
    // Quoted and plain parts that touch form one word: a"b c"d reads as ab cd, marked quoted. A
    // bare "" still yields an empty word.
    while (i < n && !isSpace(line[i]) && line[i] != ';') {
      if (line[i] != '"') {
        word.text += line[i++];
        continue;
      }
      const std::size_t open = i++;
      word.quoted = true;
      bool closed = false;
      while (i < n) {
        const char q = line[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        if (q == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word.text += line[i + 1];
          i += 2;
          continue;
        }
        // Any other backslash is kept as typed, so Windows-style paths survive.
        word.text += q;
        ++i;
      }
      if (!closed) {
        // Columns count from 1: in say "hi the quote is at index 4 and is reported as column 5.
        return Tokenized{{}, fmt::format("unterminated quote (opened at column {})", open + 1)};
      }
    }
    command.push_back(std::move(word));
  }
  endCommand();
  return out;
}

std::string quoteWord(const Word& word) {
  const std::string& t = word.text;
  bool needs = word.quoted || t.empty() || t[0] == '#' || t.rfind("//", 0) == 0;
  for (char c : t) {
    if (isSpace(c) || c == '"' || c == ';') needs = true;
  }
  if (!needs) return t;
  std::string out = "\"";
  for (char c : t) {
    // Escapes what tokenize unescapes inside quotes. A plain word such as C:\x returns earlier,
    // since backslashes outside quotes are read literally.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string joinWords(const Command& command, std::size_t first) {
  std::string out;
  for (std::size_t i = first; i < command.size(); ++i) {
    if (i > first) out += ' ';
    out += quoteWord(command[i]);
  }
  return out;
}

}  // namespace dl
