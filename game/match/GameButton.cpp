/*
 * Routes pointer events into event lists: the base class's final handlers drop the event data and
 * call the overrides here, which pass the matching listeners, targets and messages to
 * invokeEventList.
 */
#include "game/match/GameButton.h"

#include "game/match/EventList.h"

namespace game {

// Only the targets and messages are registered as data; the UiEvent listeners are not.
DL_REGISTER_COMPONENT(GameButton, dl::Behaviour) {
  t.field("onPointerDownTargets", &GameButton::onPointerDownTargets);
  t.field("onPointerDownMessages", &GameButton::onPointerDownMessages);
  t.field("onPointerUpTargets", &GameButton::onPointerUpTargets);
  t.field("onPointerUpMessages", &GameButton::onPointerUpMessages);
  t.field("onPointerEnterTargets", &GameButton::onPointerEnterTargets);
  t.field("onPointerEnterMessages", &GameButton::onPointerEnterMessages);
}

void GameButton::pointerDown() {
  invokeEventList(onPointerDown, onPointerDownTargets, onPointerDownMessages, object());
}
void GameButton::pointerUp() {
  invokeEventList(onPointerUp, onPointerUpTargets, onPointerUpMessages, object());
}
void GameButton::pointerEnter() {
  invokeEventList(onPointerEnter, onPointerEnterTargets, onPointerEnterMessages, object());
}

}  // namespace game
