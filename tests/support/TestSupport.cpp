/*
 * Makes a uniquely named directory, whose name mkdtemp writes over the Xs in pattern, and removes
 * it with its contents on destruction.
 */
#include "tests/support/TestSupport.h"

#include <stdlib.h>

#include <stdexcept>

namespace dl::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dustline-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // A failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace dl::test
