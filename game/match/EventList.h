#pragma once
// Event lists of the match's screen buttons: listeners added in code, then named messages set
// in data, each sent to the object at the same index of a target list (or the button's own
// object when that list is shorter), as a UI button's click does.
#include <string>
#include <vector>

#include "engine/ui/UiEvent.h"

namespace dl {
class SceneObject;
}

namespace game {

void invokeEventList(dl::UiEvent<>& listeners, const std::vector<dl::SceneObject*>& targets,
                     const std::vector<std::string>& messages, dl::SceneObject& self);

}  // namespace game
