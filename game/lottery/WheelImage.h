#pragma once
// An image drawn turned by its object's rotation about z, about its rectangle's centre: the
// prize wheel's face. The UI lays rectangles out unturned, so the face turns itself.
#include "engine/ui/Image.h"
#include "engine/ui/UiQuads.h"

namespace game {

class WheelImage : public dl::Image {
  DL_COMPONENT(WheelImage)
 public:
  void buildQuads(const dl::UiElement& element, dl::UiBuildContext& context, dl::UiQuadList& out) override;

 private:
  dl::UiQuadList unturned_;  // reused every frame
};

}  // namespace game
