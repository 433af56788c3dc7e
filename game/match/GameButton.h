#pragma once
// A screen element whose pointer down, up and enter each call an event list of the same name.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace dl {
class SceneObject;
}

namespace game {

// Takes the pointer events under names of its own, so that the class below may name its
// event lists after the events themselves.
class PointerEventsBase : public dl::Behaviour, public dl::PointerHandler {
 protected:
  virtual void pointerDown() {}
  virtual void pointerUp() {}
  virtual void pointerEnter() {}

 private:
  void onPointerDown(const dl::PointerEventData&) final { pointerDown(); }
  void onPointerUp(const dl::PointerEventData&) final { pointerUp(); }
  void onPointerEnter(const dl::PointerEventData&) final { pointerEnter(); }
};

class GameButton : public PointerEventsBase {
  DL_COMPONENT(GameButton)
 public:
  dl::UiEvent<> onPointerDown;
  dl::UiEvent<> onPointerUp;
  dl::UiEvent<> onPointerEnter;
  // The same lists in data: named messages, sent to the targets at the same index.
  std::vector<dl::SceneObject*> onPointerDownTargets;
  std::vector<std::string> onPointerDownMessages;
  std::vector<dl::SceneObject*> onPointerUpTargets;
  std::vector<std::string> onPointerUpMessages;
  std::vector<dl::SceneObject*> onPointerEnterTargets;
  std::vector<std::string> onPointerEnterMessages;

 protected:
  void pointerDown() override;
  void pointerUp() override;
  void pointerEnter() override;
};

}  // namespace game
