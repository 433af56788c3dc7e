#pragma once
// How a navigation mesh is baked: voxel grid, the agent it is made for, and how regions and
// polygons are simplified. Lengths are metres, angles degrees; the region sizes are in cells
// (squared into areas), the detail sample distance and error in cells of the grid.
#include <cstdint>
#include <string>

namespace dl {

struct NavSettings {
  float cellSize = 0.3f;    // horizontal voxel size
  float cellHeight = 0.2f;  // vertical voxel size
  float agentHeight = 1.8f;
  float agentRadius = 0.5f;
  float maxClimb = 0.4f;  // highest step an agent walks up
  float maxSlope = 45.0f;
  int regionMinSize = 8;     // smaller isolated islands are dropped
  int regionMergeSize = 20;  // smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  int vertsPerPoly = 6;
  float detailSampleDistance = 6.0f;  // times cellSize; below 0.9 no detail samples are taken
  float detailSampleMaxError = 1.0f;  // times cellHeight

  // Reads the "nav..." keys of a scene's settings JSON ("navAgentRadius": 0.4, ...). Missing keys
  // keep the defaults; a malformed document or a bad value is logged and that value ignored.
  static NavSettings fromSceneSettings(const std::string& json);

  // Empty when every value can be baked with, else what is wrong.
  std::string problem() const;
  // Stable across runs and machines; part of the navmesh cache key.
  std::uint64_t hash() const;

  bool operator==(const NavSettings&) const = default;
};

}  // namespace dl
