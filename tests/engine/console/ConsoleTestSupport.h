#pragma once
// A console whose printed lines are kept for the tests to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "tests/support/TestSupport.h"

namespace dl::test {

class RecordingConsole : public ::testing::Test {
 protected:
  RecordingConsole() {
    // The line arrives as a view; emplace_back copies it into a string that outlives the call.
    console.setSink([this](std::string_view line, Console::LineKind kind) {
      (kind == Console::LineKind::Error ? errors : printed).emplace_back(line);
    });
  }

  Console console;
  std::vector<std::string> printed;
  std::vector<std::string> errors;
};

// Switches the working directory for one test.
class WorkingDirectory {
 public:
  // The old directory is saved in the initializer, before the body switches, so the destructor can
  // go back to it.
  explicit WorkingDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingDirectory() { std::filesystem::current_path(old_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace dl::test
