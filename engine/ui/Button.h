#pragma once
// A push button: down and up on it is a click. A click calls the onClick listeners and then
// sends each named message of clickMessages to the object at the same index of clickTargets
// (this object when that list is shorter), so buttons built from data can call game code.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace dl {

class SceneObject;

class Button : public Selectable {
  DL_COMPONENT(Button)
 public:
  UiEvent<> onClick;
  std::vector<SceneObject*> clickTargets;
  std::vector<std::string> clickMessages;

  // Clicks it as a pointer would; nothing happens while it is not interactable.
  void click();

  void onPointerClick(const PointerEventData&) override;
};

}  // namespace dl
