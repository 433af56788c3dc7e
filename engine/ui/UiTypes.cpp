/*
 * Calls staticType() on each UI component, which makes this file refer to their code and so keeps
 * the linker from dropping it. A new UI component needs its own line here, or scenes may fail to
 * find it by name when nothing else refers to it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace dl {

void registerUiTypes() {
  RectTransform::staticType();
  Canvas::staticType();
  CanvasScaler::staticType();
  CanvasGroup::staticType();
  RectMask::staticType();
  Graphic::staticType();
  Text::staticType();
  Image::staticType();
  Minimap::staticType();
  Selectable::staticType();
  Button::staticType();
  Toggle::staticType();
  ToggleGroup::staticType();
  Slider::staticType();
  ScrollRect::staticType();
}

}  // namespace dl
