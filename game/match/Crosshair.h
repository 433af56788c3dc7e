#pragma once
// The crosshair drawn as a cross: four bars round a gap, an optional centre dot, each with a dark
// outline so it reads on sky and on sand alike. Sizes are canvas units, so it grows with the
// screen as the rest of the HUD does. The aim indicator still colours the object's own image
// (`CNController::imgTarget`); the bars take that colour every frame, and the image itself is
// not drawn.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class Image;
class RectTransform;
}  // namespace dl

namespace game {

class Crosshair : public dl::Behaviour {
  DL_COMPONENT(Crosshair)
 public:
  float length = 14.0f;    // of each bar
  float thickness = 4.0f;  // of each bar
  float gap = 7.0f;        // from the centre to each bar's inner end
  float dot = 0.0f;        // side of the centre dot; 0: none
  float outline = 2.0f;    // width of the outline round every piece; 0: none
  dl::Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

  // Sizes the pieces from the fields (done once when made; call again after changing them).
  void layout();
  // The colour the bars show now (the aim indicator's).
  dl::Color shownColor() const;
  // Up, down, left, right, then the dot.
  static constexpr int kPieces = 5;
  const dl::Image* bar(int i) const { return fills_[static_cast<std::size_t>(i)]; }
  const dl::Image* barOutline(int i) const { return outlines_[static_cast<std::size_t>(i)]; }

 protected:
  void onCreate() override;
  void onAfterFrame() override;

 private:
  dl::Image& piece(const char* name);

  dl::Image* tint_ = nullptr;  // the object's own image, which the aim indicator colours
  std::array<dl::Image*, kPieces> outlines_{};
  std::array<dl::Image*, kPieces> fills_{};
};

}  // namespace game
