/*
 * Naming each component's static type here references its object file, so the linker keeps the
 * registration inside it.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/FreeCamera.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchActionButton.h"
#include "engine/input/TouchControl.h"

namespace dl {

void registerInputTypes() {
  TouchControl::staticType();
  FreeCamera::staticType();
  Joystick::staticType();
  TouchActionButton::staticType();
}

}  // namespace dl
