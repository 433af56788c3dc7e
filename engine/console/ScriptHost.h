#pragma once
// What a running script tells the console about itself, so `exec` can resolve relative paths,
// limit nesting and queue a file's lines, and errors can name "FILE:LINE".
#include <filesystem>
#include <string>

#include "engine/console/Command.h"

namespace dl {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // "FILE:LINE" of the command running now.
  virtual std::string where() const = 0;
  // Folder tried first for a relative exec path; empty when the line has no file.
  virtual std::filesystem::path folder() const = 0;
  // 0 for a top-level script, one more for each exec around the running line.
  virtual int depth() const = 0;
  // Runs `text` (the contents of file `name`) before the rest of the current script. A host may
  // run it at once and report how it went, or queue it and report success.
  virtual CommandResult include(const std::filesystem::path& name, std::string text) = 0;
};

}  // namespace dl
