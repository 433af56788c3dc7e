#pragma once
// Something a UI element draws (an image, a text). Every graphic can take pointer hits
// (raycastTarget), and selectables tint it by state without touching its own colour, which
// stays free for tweens and game code.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

struct UiElement;
struct UiBuildContext;
class UiQuadList;

class Graphic : public Behaviour {
  DL_COMPONENT(Graphic)
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  void setTint(const Color& tint) { tint_ = tint; }
  const Color& tint() const { return tint_; }
  // Colour as drawn under canvas groups whose alphas multiply to `groupAlpha`.
  Color drawColor(float groupAlpha) const { return color * tint_ * Color(1.0f, 1.0f, 1.0f, groupAlpha); }

  virtual void buildQuads(const UiElement& element, UiBuildContext& context, UiQuadList& out) = 0;

 private:
  Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace dl
