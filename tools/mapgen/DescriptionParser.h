#pragma once
// Reads a map description (assets/maps/<name>.json). Every value is checked for its kind and
// range, and unknown keys are refused, so a typo names itself instead of being ignored.
#include <optional>
#include <string>

#include "MapDescription.h"
#include "MapError.h"

namespace mapgen {

struct ParseResult {
  MapDescription map;
  std::optional<MapError> error;  // set when the text is not a usable description
};

ParseResult parseDescription(const std::string& text);

}  // namespace mapgen
