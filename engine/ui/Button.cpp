/*
 * Gives pointer clicks and the "click" message one path: the interactable check, the listeners,
 * then the messages set up in data.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace dl {

DL_REGISTER_COMPONENT(Button, Selectable) {
  t.field("clickTargets", &Button::clickTargets);
  t.field("clickMessages", &Button::clickMessages);
  t.message("click", &Button::click);
}

void Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
  for (std::size_t i = 0; i < clickMessages.size(); ++i) {
    // A null entry falls back to this object, just as a missing one does.
    SceneObject* target = i < clickTargets.size() && clickTargets[i] ? clickTargets[i] : &object();
    world().sendMessage(*target, clickMessages[i]);
  }
}

void Button::onPointerClick(const PointerEventData&) {
  click();
}

}  // namespace dl
