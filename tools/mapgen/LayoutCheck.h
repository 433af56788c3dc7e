#pragma once
// Checks that a laid-out map is playable before it is written: the ring closes, nothing solid
// pushes into anything else, and every marker stands on open ground inside the walls.
#include <optional>
#include <vector>

#include "Geometry.h"
#include "MapDescription.h"
#include "MapError.h"
#include "SceneTree.h"

namespace mapgen {

// World boxes of every solid collider (triggers left out), in scene order.
std::vector<Box> solidBoxes(const Layout& layout);

// How far markers keep from solids: the navmesh's agent radius and one cell (the scene's
// navAgentRadius and navCellSize, else the navmesh defaults).
double markerClearance(const MapDescription& map);

// Heights of a sight line's ends: a soldier's eye over `from`, a player's body over `to`.
inline constexpr double kSightEye = 2.5;
inline constexpr double kSightTarget = 1.25;
// The boss stands 2.6 m tall: its start and patrol points keep this much open ground round
// them under anything lower than its head.
inline constexpr double kBossHeight = 2.6;
inline constexpr double kBossClearance = 1.5;

// The first problem found, naming the description entry at fault.
std::optional<MapError> checkLayout(const MapDescription& map, const Layout& layout);

}  // namespace mapgen
