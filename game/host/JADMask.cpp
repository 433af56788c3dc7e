/*
 * Show hides the linked View, if one is set; the component's own object is switched off at start.
 */
#include "game/host/JADMask.h"

#include "engine/core/SceneObject.h"

namespace game {

DL_REGISTER_COMPONENT(JADMask, dl::Behaviour) {
  t.field("View", &JADMask::View);
  t.message("Show", &JADMask::Show);
}

void JADMask::Show() {
  if (View) View->setActive(false);
}

void JADMask::onStart() {
  object().setActive(false);
}

}  // namespace game
