#pragma once
// The one debug log. A line is the plain text callers give (the game quotes exact lines), so
// nothing is prefixed to it in the tail that tests and the console read; the stderr and file
// sinks add the time and level for people.
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dl::log {

enum class Level { Debug, Info, Warn, Error };

// Lines longer than this are cut (at a character boundary) and say how long they were.
inline constexpr std::size_t kMaxLineBytes = 2048;
void write(Level level, std::string_view line);

template <typename... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// The last n lines, oldest first (the ring keeps the newest few thousand).
std::vector<std::string> tail(std::size_t n);
// True when some line of the ring equals `line` exactly.
bool contains(std::string_view line);
void clearTail();

// Sinks: stderr is on by default at Info; a file sink is added once the data directory is known.
// What reaches the sinks is bounded so a flood cannot fill the disk the saves live on or stall a
// frame: a line repeated back to back is written once, then one line with the count; a line that
// recurs between others is written 100 times, then only at tenfold counts; and once a
// run has written kSinkBudgetBytes the sinks get one closing line and nothing more (the tail
// still sees every line).
inline constexpr std::size_t kSinkBudgetBytes = std::size_t{8} << 20;
void setConsoleLevel(Level level);
void setConsoleEnabled(bool on);
// Opens `path` afresh as the one file sink (replacing an earlier one); the previous run's file is
// kept beside it as `path`.1, so a crashed run's log survives the next launch.
void addFileSink(const std::string& path);
// Writes out the repeat count, if any, and flushes the sinks.
void flush();
// Tests: a smaller budget, and a fresh count of what was written.
void setSinkBudget(std::size_t bytes);

}  // namespace dl::log
