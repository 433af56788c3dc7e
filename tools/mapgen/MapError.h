#pragma once
// What is wrong with a map description: the JSON pointer of the bad value and why.
#include <stdexcept>
#include <string>

namespace mapgen {

struct MapError {
  std::string pointer;  // "/houses/2/size"; empty for the file as a whole
  std::string message;

  // "<file>: <pointer>: <message>", the same shape as the engine's data errors.
  std::string text(const std::string& file) const {
    return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
  }
};

// Thrown inside the parser and the layout checks; the public calls turn it into a result.
struct MapFailure : std::runtime_error {
  explicit MapFailure(MapError e) : std::runtime_error(e.message), error(std::move(e)) {}
  MapError error;
};

}  // namespace mapgen
