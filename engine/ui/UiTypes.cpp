#include "engine/ui/UiTypes.h"

#include "engine/ui/Text.h"

namespace dl {

void registerUiTypes() {
  Text::staticType();
  Image::staticType();
}

}  // namespace dl
