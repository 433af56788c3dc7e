#pragma once
// A UI text: the string a label shows and how. The content is plain data so headless runs and
// scripts read exactly what a player would see; '\n' breaks lines and nothing else is special.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"  // older includers reach Image through here
#include "engine/ui/Rect.h"

namespace dl {

enum class TextAnchor : int {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic {
  DL_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Wraps lines at the rectangle's width; otherwise only '\n' breaks.
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Outline drawn behind the glyphs, outlineWidth canvas units wide (0: none).
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
  float outlineWidth = 0.0f;
  // Picks the largest size in bestFitMinSize..bestFitMaxSize at which the text fits the rectangle.
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;

  // The size drawn last (best fit's pick), in canvas units.
  int shownFontSize() const { return shownFontSize_; }

  // The lines as drawn last (byte ranges of `text`) and their size in screen pixels.
  const TextMeasure& shownLayout() const { return shown_; }

  void buildQuads(const UiElement& element, UiBuildContext& context, UiQuadList& out) override;

 private:
  struct PlacedGlyph {
    Rect rect;
    Vec2 uvTopLeft;
    Vec2 uvBottomRight;
  };
  // What the placed glyphs were made from; when nothing of it changed, they are reused.
  struct Made {
    std::string text;
    const Font* font = nullptr;
    unsigned atlasShape = 0;
    Rect rect;
    float scale = 0.0f;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 0.0f;
    bool bestFit = false;
    int bestFitMinSize = 0;
    int bestFitMaxSize = 0;
  };
  int pickSize(Font& font, const Rect& r, float scale);
  void place(Font& font, const Rect& r, float scale);

  int shownFontSize_ = 24;
  TextMeasure shown_;
  std::vector<PlacedGlyph> placed_;  // kept between frames so steady frames do not allocate
  Made made_;
};

}  // namespace dl
