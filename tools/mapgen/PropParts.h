#pragma once
// Street furniture and cover: parked (or burnt-out) vehicles, heaps of rubble, street lamps and
// fires burning in barrels. Each kind is one group of the scene.
#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen {

SceneNode buildVehicles(const MapDescription& map);
SceneNode buildRubble(const MapDescription& map);
SceneNode buildLogPiles(const MapDescription& map);
SceneNode buildLamps(const MapDescription& map);
SceneNode buildFires(const MapDescription& map);

}  // namespace mapgen
