#pragma once
// A UI image: a picture (sprite = its resource path) or, with no sprite, a plain rectangle,
// tinted by colour. Filled images show only part of the picture: a bar from one edge
// (horizontal, vertical) or a clock sweep around the centre (radial 360).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace dl {

class Image : public Graphic {
  DL_COMPONENT(Image)
 public:
  enum class Type : int { Simple = 0, Filled = 1 };
  enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };

  std::string sprite;
  float fillAmount = 1.0f;
  Type imageType = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial 360: 0 top, 1 right, 2 bottom, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Draws the picture as large as fits the rectangle without stretching it.
  bool preserveAspect = false;
  // Draws the picture over the whole rectangle without stretching it, cutting off what
  // overflows on either side of the pivot (a full-screen backdrop on any screen shape). Only
  // for simple images; preserveAspect wins when both are set.
  bool cover = false;

  // Sizes the element to the picture (one picture pixel per canvas unit). False when there is
  // no picture or no rectangle.
  bool setNativeSize();
  void setNativeSizeMessage();

  void buildQuads(const UiElement& element, UiBuildContext& context, UiQuadList& out) override;

 private:
  void buildFilled(const Rect& r, const Color& c, int texture, const UiElement& e, UiQuadList& out) const;
  void buildRadial(const Rect& r, const Color& c, int texture, const UiElement& e, UiQuadList& out) const;
  int lookUp(UiBuildContext& context);

  std::string loadedSprite_;  // the sprite texture_ belongs to
  int texture_ = -1;
  Vec2 pictureSize_{0.0f};
};

}  // namespace dl
