/*
 * Draws a cross from ten child images, an outline and a fill for each of five pieces, made once in
 * onCreate. layout places and sizes them from the public fields, and onAfterFrame copies the
 * colour of the object's own image onto the fills. The pieces are stored in the order of kNames,
 * which the position and size lists in layout follow.
 */
#include "game/match/Crosshair.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

DL_REGISTER_COMPONENT(Crosshair, dl::Behaviour) {
  t.field("length", &Crosshair::length);
  t.field("thickness", &Crosshair::thickness);
  t.field("gap", &Crosshair::gap);
  t.field("dot", &Crosshair::dot);
  t.field("outline", &Crosshair::outline);
  t.field("outlineColor", &Crosshair::outlineColor);
  t.message("layout", &Crosshair::layout);
}

namespace {

constexpr const char* kNames[Crosshair::kPieces] = {"Up", "Down", "Left", "Right", "Dot"};
constexpr int kDot = 4;

void place(dl::Image* image, const dl::Vec2& at, const dl::Vec2& size) {
  auto* rect = image->object().getComponent<dl::RectTransform>();
  rect->setAnchoredPosition(at);
  rect->setSizeDelta(size);
}

}  // namespace

// Anchors and pivot all sit in the middle, so an anchored position of zero is the parent's centre.
dl::Image& Crosshair::piece(const char* name) {
  dl::SceneObject& o = world().createObject(name, &transform());
  auto& rect = o.addComponent<dl::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = dl::Vec2(0.5f);
  auto& image = o.addComponent<dl::Image>();
  image.raycastTarget = false;
  return image;
}

void Crosshair::onCreate() {
  tint_ = getComponent<dl::Image>();
  // Every outline before every bar, so that no outline covers a neighbouring bar.
  for (int i = 0; i < kPieces; ++i)
    outlines_[static_cast<std::size_t>(i)] = &piece((std::string(kNames[i]) + "Outline").c_str());
  for (int i = 0; i < kPieces; ++i) fills_[static_cast<std::size_t>(i)] = &piece(kNames[i]);
  layout();
}

void Crosshair::layout() {
  if (!fills_[0]) return;  // not made yet: onCreate lays it out
  // With gap 7 and length 14 a bar's middle is 14 out, so it spans 7 to 21.
  const float centre = gap + length * 0.5f;
  const dl::Vec2 upright(thickness, length);
  const dl::Vec2 lying(length, thickness);
  const std::array<dl::Vec2, kPieces> at{dl::Vec2(0.0f, centre), dl::Vec2(0.0f, -centre),
                                         dl::Vec2(-centre, 0.0f), dl::Vec2(centre, 0.0f), dl::Vec2(0.0f)};
  const std::array<dl::Vec2, kPieces> size{upright, upright, lying, lying, dl::Vec2(dot)};
  // Twice the width, because the outline shares its piece's centre: a 4 by 14 bar gets an 8 by 18
  // outline.
  const dl::Vec2 rim(2.0f * outline);
  for (std::size_t i = 0; i < kPieces; ++i) {
    // Without this a dot of size 0 would still show its outline as a small square.
    const bool shown = i != kDot || dot > 0.0f;
    place(fills_[i], at[i], size[i]);
    place(outlines_[i], at[i], size[i] + rim);
    fills_[i]->setEnabled(shown);
    outlines_[i]->setEnabled(shown && outline > 0.0f);
    outlines_[i]->color = outlineColor;
  }
  // The object's rectangle is the whole cross, so layout checks see what is drawn.
  const float extent = 2.0f * (gap + length + outline);
  // The default fields give 2 * (7 + 14 + 2) = 46; the dot decides only when it is larger than the
  // cross.
  if (auto* rect = getComponent<dl::RectTransform>())
    rect->setSizeDelta(dl::Vec2(std::max(extent, dot + rim.x)));
  if (tint_) tint_->setEnabled(false);
  onAfterFrame();
}

dl::Color Crosshair::shownColor() const {
  return tint_ ? tint_->color : dl::Color(1.0f);
}

void Crosshair::onAfterFrame() {
  const dl::Color c = shownColor();
  for (dl::Image* fill : fills_)
    if (fill) fill->color = c;
}

}  // namespace game
