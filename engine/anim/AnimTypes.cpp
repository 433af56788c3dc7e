/*
 * Refers to Animation's static type so the linker keeps its registration.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"

namespace dl {

void registerAnimTypes() {
  Animation::staticType();
}

}  // namespace dl
