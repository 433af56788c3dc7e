#pragma once
// Reading a file the game names by a path inside one of its folders (assets, the data folder).
// Every such read goes through here so all of them refuse the same things: a path that leaves
// its folder (absolute, "..", or a link pointing out), anything that is not a regular file (a
// FIFO would block, a device would never end) and files larger than the reader allows.
#include <cstddef>
#include <optional>
#include <string>

namespace dl {

struct DataFileRead {
  std::optional<std::string> text;  // the bytes, when the file was accepted
  std::string path;                 // folder + "/" + relative, for messages
  std::string error;                // why it was refused: "expected a regular file ..."
  bool missing = false;             // refused only because nothing is there
};

// Default bound for a data file: scenes, templates and host files are far below it.
inline constexpr std::size_t kMaxDataFileBytes = 16u * 1024u * 1024u;

// True when `relative` is a plain relative path with no "." or ".." part and no empty part.
bool safeRelativePath(const std::string& relative);

// Reads `relative` inside `folder`, at most `maxBytes` bytes. The file is opened without
// blocking and checked on the opened descriptor, so it cannot be swapped between check and read.
DataFileRead readDataFile(const std::string& folder, const std::string& relative,
                          std::size_t maxBytes = kMaxDataFileBytes);

// Same checks for a path the caller already holds whole (a file named on a command line).
DataFileRead readRegularFile(const std::string& path, std::size_t maxBytes = kMaxDataFileBytes);

}  // namespace dl
