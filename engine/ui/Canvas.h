#pragma once
// The root of a UI tree, drawn as a screen overlay over the 3D view. Canvases draw in
// ascending sort order (equal orders in the order they were enabled); a canvas below another
// canvas is part of that tree and adds nothing of its own.
#include "engine/core/Component.h"

namespace dl {

class Canvas : public Behaviour {
  DL_COMPONENT(Canvas)
 public:
  int sortOrder = 0;

  // Screen pixels per canvas unit, as of the last layout.
  float scaleFactor() const { return scaleFactor_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class UiLayout;
  float scaleFactor_ = 1.0f;
};

}  // namespace dl
