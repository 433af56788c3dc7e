#pragma once
// Description text in, scene text out: parse, lay out, check, write.
#include <optional>
#include <string>

#include "MapError.h"
#include "SceneWriter.h"

namespace mapgen {

struct Generated {
  std::string scene;              // the scene file's text; empty on error
  std::optional<MapError> error;  // what stopped it
};

Generated generateScene(const std::string& descriptionText, const WriteOptions& options = {});
// A top view of the map in characters, for looking a layout over (mapgen --plan).
Generated generatePlan(const std::string& descriptionText);

}  // namespace mapgen
