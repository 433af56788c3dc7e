/*
 * Registers the fields that graphics share; the tint is not among them.
 */
#include "engine/ui/Graphic.h"

namespace dl {

DL_REGISTER_COMPONENT(Graphic, Behaviour) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace dl
