#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>

namespace dl::log {
namespace {

constexpr std::size_t kTailCapacity = 4096;

spdlog::level::level_enum toSpd(Level l) {
  switch (l) {
    case Level::Debug:
      return spdlog::level::debug;
    case Level::Info:
      return spdlog::level::info;
    case Level::Warn:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

struct State {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
  std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
  std::deque<std::string> ring;
  bool consoleEnabled = true;
  // The last line sent to the sinks and how often it came again since.
  std::string lastLine;
  Level lastLevel = Level::Info;
  std::size_t repeats = 0;
  // How often each recent line reached the sinks, for lines that recur with others between.
  std::unordered_map<std::string, std::size_t> seen;
  std::size_t budget = kSinkBudgetBytes;
  std::size_t written = 0;
  bool overBudget = false;

  State() {
    console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    console->set_pattern("[%L] %v");
    console->set_level(spdlog::level::info);
    logger = std::make_shared<spdlog::logger>("dustline", console);
    // The logger lets everything through, leaving each sink to filter by its own level. Raising
    // this level would starve the file sink of debug lines.
    logger->set_level(spdlog::level::debug);
    // Warnings and errors are flushed at once, so they reach the file even if the program stops
    // soon after.
    logger->flush_on(spdlog::level::warn);
  }
};

State& state() {
  static State s;
  return s;
}

// At least what a line costs in the file: its text, the time and level in front, the newline.
constexpr std::size_t kLineOverhead = 40;
constexpr std::size_t kSameLineLimit = 100;
constexpr std::size_t kSeenLines = 1024;

void toSinks(State& s, Level level, std::string_view line) {
  if (s.overBudget) return;
  if (s.written + line.size() + kLineOverhead > s.budget) {
    s.overBudget = true;
    s.logger->log(spdlog::level::err, "log: {} bytes written this run; further lines are not written",
                  s.written);
    s.logger->flush();
    return;
  }
  s.written += line.size() + kLineOverhead;
  s.logger->log(toSpd(level), "{}", line);
}

void flushRepeats(State& s) {
  if (s.repeats == 0) return;
  const std::string note = fmt::format("(the line above came {} more times)", s.repeats);
  s.repeats = 0;
  toSinks(s, s.lastLevel, note);
}

}  // namespace

void write(Level level, std::string_view line) {
  // A line quoting outside input (a host reply, a file) keeps its start only: one reply must not
  // write megabytes into the log that shares its disk with the saves.
  std::string shortened;
  if (line.size() > kMaxLineBytes) {
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
      --cut;  // whole UTF-8 characters
    shortened = fmt::format("{}... ({} bytes in all)", line.substr(0, cut), line.size());
    line = shortened;
  }
  State& s = state();
  if (s.ring.size() == kTailCapacity) s.ring.pop_front();
  s.ring.emplace_back(line);
  if (level == s.lastLevel && line == s.lastLine) {
    ++s.repeats;
    return;
  }
  flushRepeats(s);
  s.lastLine.assign(line);
  s.lastLevel = level;
  // A line that keeps coming back between others (one per tap, per frame) is written its first
  // kSameLineLimit times, then only at each tenfold count, with that count.
  // When the table fills, lines met once make room; the recurring ones keep their counts.
  if (s.seen.size() >= kSeenLines) std::erase_if(s.seen, [](const auto& e) { return e.second == 1; });
  if (s.seen.size() >= kSeenLines) s.seen.clear();
  const std::size_t n = ++s.seen[s.lastLine];
  if (n <= kSameLineLimit) {
    toSinks(s, level, line);
    return;
  }
  std::size_t mark = kSameLineLimit;
  while (mark < n) mark *= 10;
  if (mark == n)
    toSinks(s, level, fmt::format("(written {} times so far; shown only at tenfold counts) {}", n, line));
}

void flush() {
  State& s = state();
  flushRepeats(s);
  s.logger->flush();
}

void setSinkBudget(std::size_t bytes) {
  State& s = state();
  flushRepeats(s);
  s.budget = bytes;
  s.written = 0;
  s.overBudget = false;
  s.lastLine.clear();
  s.seen.clear();
}

std::vector<std::string> tail(std::size_t n) {
  const State& s = state();
  // Asking for 5 lines when the ring holds 3 returns those 3.
  const std::size_t count = std::min(n, s.ring.size());
  return {s.ring.end() - static_cast<std::ptrdiff_t>(count), s.ring.end()};
}

bool contains(std::string_view line) {
  const State& s = state();
  return std::find(s.ring.begin(), s.ring.end(), line) != s.ring.end();
}

void clearTail() {
  state().ring.clear();
}

void setConsoleLevel(Level level) {
  state().console->set_level(toSpd(level));
}

void setConsoleEnabled(bool on) {
  State& s = state();
  s.consoleEnabled = on;
  s.console->set_level(on ? spdlog::level::info : spdlog::level::off);
}

void addFileSink(const std::string& path) {
  State& s = state();
  flushRepeats(s);
  auto& sinks = s.logger->sinks();
  if (s.file) {
    s.file->flush();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
    s.file.reset();
  }
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
  if (ec)
    write(Level::Warn, fmt::format("log file {} could not be kept as {}.1: {}", path, path, ec.message()));
  try {
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    file->set_level(spdlog::level::debug);
    sinks.push_back(file);
    s.file = file;
  } catch (const spdlog::spdlog_ex& e) {
    write(Level::Warn, fmt::format("log file {} could not be opened: {}", path, e.what()));
  }
}

}  // namespace dl::log
