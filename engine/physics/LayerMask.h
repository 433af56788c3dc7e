#pragma once
// Layer bits. Every collider takes its object's layer (0..31); queries and the collision matrix
// work on these masks.
#include <cstdint>

namespace dl {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
// Rays, line casts and sweeps skip this layer unless a mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

constexpr LayerMask layerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

}  // namespace dl
