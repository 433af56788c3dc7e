/*
 * Registers the mask without any fields, since it has no settings.
 */
#include "engine/ui/RectMask.h"

namespace dl {

DL_REGISTER_COMPONENT(RectMask, Behaviour) {}

}  // namespace dl
