#pragma once
// A problem in a data file, said the same way everywhere: which file, where in it (a JSON
// pointer) and what was expected there.
#include <string>

namespace dl {

struct DataError {
  std::string file;
  std::string pointer;   // "/objects/2/components/0/fields/hp"; "" for the whole file
  std::string expected;  // "expected an integer, found string \"abc\""

  std::string message() const {
    return file + ": " + (pointer.empty() ? std::string("(document)") : pointer) + ": " + expected;
  }
};

}  // namespace dl
