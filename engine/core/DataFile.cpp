/*
 * Reads a whole file into memory once its path and its kind have been accepted. readDataFile first
 * checks the path as text, then resolves links and compares real locations, and passes the
 * resolved path to readRegularFile, which opens it and examines the open descriptor. A refusal
 * comes back with error filled in and text unset.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dl {
namespace fs = std::filesystem;

namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Compares part by part, not character by character, so "/data2/a" is not inside "/data". Both
// paths must already be resolved.
bool inside(const fs::path& folder, const fs::path& file) {
  auto f = folder.begin();
  auto p = file.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing "" of "dir/"
    if (p == file.end() || *f != *p) return false;
  }
  return true;
}

}  // namespace

bool safeRelativePath(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  // With <= a trailing slash gives one last empty part: "a/" yields "a", then "", and is refused.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string_view part(relative.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

DataFileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
  DataFileRead out;
  out.path = path;
  Fd f;
  // Non-blocking so a FIFO opens at once and is then refused as not regular.
  f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f.fd < 0) {
    out.missing = errno == ENOENT;
    out.error = errno == ENOENT ? "expected a readable file (not found)"
                                : std::string("expected a readable file (") + std::strerror(errno) + ")";
    return out;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.error = S_ISDIR(st.st_mode) ? "expected a regular file, found a folder"
                                    : "expected a regular file, found a device, pipe or socket";
    return out;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    out.error = "expected a file of at most " + std::to_string(maxBytes) + " bytes, found " +
                std::to_string(st.st_size);
    return out;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // Read one byte past the size: a file that grew meanwhile is refused, not read without end.
  char extra = 0;
  while (true) {
    // For a 10-byte file the reads fill text until got is 10; the next one asks for a single byte
    // into extra, and getting 0 bytes there ends the loop.
    char* dst = got < text.size() ? text.data() + got : &extra;
    const std::size_t want = got < text.size() ? text.size() - got : 1;
    const ssize_t n = ::read(f.fd, dst, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = std::string("expected a readable file (") + std::strerror(errno) + ")";
      return out;
    }
    if (n == 0) break;
    if (got >= text.size()) {
      out.error = "expected a file that does not grow while it is read";
      return out;
    }
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank meanwhile delivered fewer bytes than its size promised; this cuts off the
  // unused zeros.
  text.resize(got);
  out.text = std::move(text);
  return out;
}

DataFileRead readDataFile(const std::string& folder, const std::string& relative, std::size_t maxBytes) {
  DataFileRead out;
  out.path = folder + "/" + relative;
  if (!safeRelativePath(relative)) {
    out.error = "expected a path inside " + folder + ", found '" + relative + "'";
    return out;
  }
  // A link may point anywhere; what counts is where the file really is.
  std::error_code ec;
  const fs::path realFolder = fs::canonical(folder, ec);
  if (ec) {
    out.missing = true;
    out.error = "expected a readable file (its folder is missing)";
    return out;
  }
  // The weak form accepts a file that does not exist, so readRegularFile gets to report it as not
  // found and set missing.
  const fs::path realFile = fs::weakly_canonical(out.path, ec);
  if (ec || !inside(realFolder, realFile)) {
    out.error = "expected a path inside " + folder + ", found '" + relative + "'";
    return out;
  }
  DataFileRead r = readRegularFile(realFile.string(), maxBytes);
  // Messages show the path as it was asked for, not the resolved one.
  r.path = out.path;
  return r;
}

}  // namespace dl
