/*
 * Runs a button's code listeners, then sends its named messages in list order.
 */
#include "game/match/EventList.h"

#include "engine/core/World.h"

namespace game {

void invokeEventList(dl::UiEvent<>& listeners, const std::vector<dl::SceneObject*>& targets,
                     const std::vector<std::string>& messages, dl::SceneObject& self) {
  listeners.invoke();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // A null entry falls back to self too; targets beyond the last message are ignored.
    dl::SceneObject* target = i < targets.size() && targets[i] ? targets[i] : &self;
    self.world().sendMessage(*target, messages[i]);
  }
}

}  // namespace game
