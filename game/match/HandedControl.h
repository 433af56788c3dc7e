#pragma once
// An on-screen control that follows the control settings' layout: mirrored left to right for a
// left-handed player (anchors, pivot and position taken across the vertical middle line), and,
// for the sticks and their parts, sized by the settings' stick size. It keeps its laid-out
// rectangle from creation and always works from that, so applying a layout twice changes nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class RectTransform;
}

namespace game {

class HandedControl : public dl::Behaviour {
  DL_COMPONENT(HandedControl)
 public:
  bool mirror = true;       // taken across for the left-handed layout
  bool stickSized = false;  // sized by the stick size
  // Canvas units added to the position once taken across: the first-person gun stays in the
  // lower right whichever hand fires, so what moves there may need to sit further in.
  dl::Vec2 mirroredShift{0.0f};

  // Lays the control out mirrored or not, at `stickSize` times its size when stickSized.
  void Apply(bool leftHanded, float stickSize);

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  dl::RectTransform* rect_ = nullptr;
  dl::Vec2 anchorMin_{0.0f};
  dl::Vec2 anchorMax_{0.0f};
  dl::Vec2 pivot_{0.0f};
  dl::Vec2 size_{0.0f};
  dl::Vec2 position_{0.0f};
};

}  // namespace game
