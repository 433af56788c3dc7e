#pragma once
// A dot on the corner map for its object. The game switches the marker on and off with the
// behaviour's enabled flag (an enemy's marker goes off when it dies); only enabled markers on
// active objects are drawn, so the map never searches the scene for them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

enum class MinimapMarkerShape : int { Dot, Square };

class MinimapMarker : public Behaviour {
  DL_COMPONENT(MinimapMarker)
 public:
  Color color{0.9f, 0.15f, 0.1f, 1.0f};
  float size = 1.0f;  // relative to the map's standard marker
  MinimapMarkerShape shape = MinimapMarkerShape::Dot;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
};

}  // namespace dl
