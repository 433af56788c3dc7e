#pragma once
// Debug lines for navigation: polygon edges of a mesh and agents' paths, as coloured segments
// a renderer (or a test) can read. Nothing here draws by itself.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

class NavMesh;

struct NavDebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{1.0f};
};

namespace navcolors {
inline constexpr Color kBoundaryEdge{0.1f, 0.65f, 1.0f, 1.0f};  // where walking ends
inline constexpr Color kInnerEdge{0.1f, 0.65f, 1.0f, 0.3f};     // between two polygons
inline constexpr Color kPath{1.0f, 0.8f, 0.1f, 1.0f};
}  // namespace navcolors

// Each polygon edge once, lifted a few centimetres so it shows above the floor.
void appendNavMeshEdges(const NavMesh& mesh, std::vector<NavDebugLine>& out);
void appendNavPath(std::span<const Vec3> corners, const Color& color, std::vector<NavDebugLine>& out);

}  // namespace dl
