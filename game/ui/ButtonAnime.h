#pragma once
// Grows a button while it is pressed or hovered and shrinks it back when let go.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class ButtonAnime : public dl::Behaviour, public dl::PointerHandler {
  DL_COMPONENT(ButtonAnime)
 public:
  float Rate = 1.15f;     // scale factor while pressed or hovered
  float btnTime = 0.25f;  // seconds per change
  dl::Vec3 BaseScale{1.0f};

  void onPointerEnter(const dl::PointerEventData&) override { grow(); }
  void onPointerExit(const dl::PointerEventData&) override { shrink(); }
  void onPointerDown(const dl::PointerEventData&) override { grow(); }
  void onPointerUp(const dl::PointerEventData&) override { shrink(); }

 protected:
  void onStart() override;

 private:
  void grow();
  void shrink();
  void scaleTo(const dl::Vec3& scale);

  dl::Tween tween_;
  bool captured_ = false;
};

}  // namespace game
