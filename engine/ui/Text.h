#pragma once
// A UI text: the string a label shows and how. Drawing lives in the render/UI modules; the
// content is plain data so headless runs and scripts read exactly what a player would see.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class Text : public Behaviour {
  DL_COMPONENT(Text)
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  int fontSize = 24;
};

// A UI image: a sprite (resource path of a picture, or empty for a plain rectangle) and tint.
class Image : public Behaviour {
  DL_COMPONENT(Image)
 public:
  std::string sprite;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fillAmount = 1.0f;
};

}  // namespace dl
