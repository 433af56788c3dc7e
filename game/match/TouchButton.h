#pragma once
// A screen button read straight from the touches every frame: down, drag and up lists by the
// phase of each finger over it. With one finger down, a finger off the button counts as up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayout.h"

namespace dl {
class Image;
class SceneObject;
struct Touch;
}  // namespace dl

namespace game {

class TouchButton : public dl::Behaviour {
  DL_COMPONENT(TouchButton)
 public:
  dl::UiEvent<> onTouchDown;
  dl::UiEvent<> onTouchDrag;
  dl::UiEvent<> onTouchUp;
  // The same lists in data: named messages, sent to the targets at the same index.
  std::vector<dl::SceneObject*> onTouchDownTargets;
  std::vector<std::string> onTouchDownMessages;
  std::vector<dl::SceneObject*> onTouchDragTargets;
  std::vector<std::string> onTouchDragMessages;
  std::vector<dl::SceneObject*> onTouchUpTargets;
  std::vector<std::string> onTouchUpMessages;

  dl::Image* image() const { return image_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  // The top-most UI element under the point is this button's object (by name).
  bool isOver(const dl::Touch& touch);
  void byPhase(const dl::Touch& touch);
  void down();
  void drag();
  void up();

  dl::Image* image_ = nullptr;
  std::vector<dl::UiHit> hits_;  // reused by every cast
};

}  // namespace game
