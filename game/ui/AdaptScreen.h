#pragma once
// Applies the host's safe-area inset to a rectangle that is not a panel.
#include "engine/core/Component.h"

namespace dl {
class RectTransform;
}

namespace game {

class AdaptScreen : public dl::Behaviour {
  DL_COMPONENT(AdaptScreen)
 public:
  dl::RectTransform* formTransForm = nullptr;
  bool IsPortrait = false;  // top edge when true, both side edges when false
  int hight = 0;
  int width = 0;

  // Insets `form` by `safeSize` and remembers the size applied in `hight` or `width`.
  static void ApplySafeArea(dl::RectTransform* form, bool isPortrait, int safeSize, int& hight, int& width);

 protected:
  void onStart() override;
};

}  // namespace game
