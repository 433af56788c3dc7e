#pragma once
// The scene file of a laid-out map, in the engine's scene format.
#include <nlohmann/json.hpp>
#include <string>

#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen {

struct WriteOptions {
  // Template instances become empty objects of the same name and pose, and the extra objects
  // and the loss volume's game components are left out, so the scene builds with the engine's
  // own component types alone.
  bool geometryOnly = false;
  // Said in the file's leading comment: the description it came from.
  std::string descriptionPath;
};

nlohmann::ordered_json sceneJson(const MapDescription& map, const Layout& layout,
                                 const WriteOptions& options);
// Stable text: keys in a fixed order, numbers rounded to a tenth of a millimetre, short
// arrays and small objects on one line.
std::string sceneText(const nlohmann::ordered_json& scene);

}  // namespace mapgen
