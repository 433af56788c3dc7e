/*
 * Keeps one process-wide log that sends each line two ways: unchanged into a bounded in-memory
 * ring, and through an spdlog logger to stderr and optional file sinks. The ring is filled before
 * any level check, so tail and contains also see lines that the sinks filter out. The state is
 * built on first use, with the console already attached.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>
#include <memory>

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
  std::deque<std::string> ring;
  bool consoleEnabled = true;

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

}  // namespace

void write(Level level, std::string_view line) {
  State& s = state();
  if (s.ring.size() == kTailCapacity) s.ring.pop_front();
  s.ring.emplace_back(line);
  // The line is passed as an argument, not as the format, so braces in it are printed as they
  // stand.
  s.logger->log(toSpd(level), "{}", line);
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
  try {
    // The true argument truncates an existing file, so the log starts empty.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    file->set_level(spdlog::level::debug);
    state().logger->sinks().push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    write(Level::Warn, fmt::format("log file {} could not be opened: {}", path, e.what()));
  }
}

}  // namespace dl::log
