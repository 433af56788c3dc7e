#include "engine/ui/Text.h"

namespace dl {

DL_REGISTER_COMPONENT(Text, Behaviour) {
  t.field("text", &Text::text);
  t.field("color", &Text::color);
  t.field("fontSize", &Text::fontSize);
}

DL_REGISTER_COMPONENT(Image, Behaviour) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
  t.field("fillAmount", &Image::fillAmount);
}

}  // namespace dl
