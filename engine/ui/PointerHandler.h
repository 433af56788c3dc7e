#pragma once
// What a component implements to get pointer events from the EventSystem. Events go to the
// nearest object with a handler, from the element hit up through its parents; every handler
// on that object gets them.
#include "engine/core/Math.h"

namespace dl {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};             // screen pixels
  Vec2 delta{0.0f};                // since the pointer's last event
  Vec2 pressPosition{0.0f};        // where it went down
  SceneObject* pressed = nullptr;  // the object that got the down, if any
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  // Down and up on the same object (and no drag carried elsewhere in between).
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onPointerEnter(const PointerEventData&) {}
  virtual void onPointerExit(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  // Drags go to the nearest handler that wants them, which may sit above the pressed one (a
  // scroll view over its buttons).
  virtual bool wantsDrag() const { return false; }
};

}  // namespace dl
