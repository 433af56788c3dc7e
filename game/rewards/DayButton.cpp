/*
 * Turns a click on the button beside it into a named message that carries a day number, sent to
 * target or, when that is unset, to its own object.
 */
#include "game/rewards/DayButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ui/BKMusic.h"

namespace game {

DL_REGISTER_COMPONENT(DayButton, dl::Behaviour) {
  t.field("target", &DayButton::target);
  t.field("message", &DayButton::message);
  t.field("day", &DayButton::day);
  t.message("Press", &DayButton::Press);
}

void DayButton::onCreate() {
  if (auto* button = getComponent<dl::Button>()) button->onClick.addListener([this] { Press(); });
}

void DayButton::Press() {
  // Without a message name the press does nothing at all, the click sound included.
  if (message.empty()) return;
  world().sendMessage(target ? *target : object(), message, day);
  PlayUiSound(sounds::kButton);
}

}  // namespace game
