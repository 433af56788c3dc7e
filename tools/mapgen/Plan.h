#pragma once
// A map's top view as text: one column a metre, one row two metres, north at the top.
#include <string>

#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen {

std::string planText(const MapDescription& map, const Layout& layout);

}  // namespace mapgen
