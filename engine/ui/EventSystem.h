#pragma once
// Pointer events for the UI. In the frame's pointerEvents hook it reads the pointers the
// platform queued this frame (engine/platform/InputEvents.h), in arrival order, and for each:
//   Began     exit/enter as the element under it changes, then down to the pressed object
//   Moved     exit/enter, then drag to the object that takes the pointer's drags
//   Ended     up (pressed object, and the drag object if another), click when the pointer
//             is still over the pressed object, then exit from everything it was over
//   Canceled  as Ended, without the click
// A move of a pointer that is not down (a mouse hovering) only enters and exits; moves of one
// pointer in a row count as the last (its delta covers them all). Enter and exit go to every
// object from the element hit up to the canvas; down, up and click to the nearest object with a
// handler. A drag that carries the pointer more than dragThreshold pixels to an object other
// than the pressed one (a scroll view over its buttons) cancels the click.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiLayout.h"

namespace dl {

struct PointerInput;
class UiSystem;

class EventSystem : public FrameSystem {
 public:
  // Provides itself as the world's EventSystem service and joins the frame.
  EventSystem(World& world, UiSystem& ui);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  float dragThreshold = 10.0f;  // pixels

  // Elements under a screen point that take pointer hits, top-most first: only active objects
  // with an enabled graphic whose raycastTarget is set, outside no canvas group that lets
  // pointers through, and inside their clip rectangle.
  std::vector<UiHit> raycastUI(Vec2 screenPoint);
  void raycastUI(Vec2 screenPoint, std::vector<UiHit>& out);

  // One pointer event, as the frame hook feeds them.
  void handle(const PointerInput& pointer);

  // The object a pointer pressed (null when it is not down or pressed nothing).
  SceneObject* pressedObject(int pointerId) const;
  // The top-most element the pointer is over.
  SceneObject* hoveredObject(int pointerId) const;
  // True when the pointer is over an element that takes hits (a look-around touch area can
  // ignore those fingers).
  bool isPointerOverUI(int pointerId) const { return hoveredObject(pointerId) != nullptr; }

  void pointerEvents(World& world) override;

 private:
  enum class Kind { Down, Up, Click, Enter, Exit, Drag };
  struct Pointer {
    int id = 0;
    bool inUse = false;
    bool down = false;
    bool clickCanceled = false;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragged;
    std::vector<Ref<SceneObject>> over;  // the element hit, then its parents
  };

  Pointer* find(int id);
  const Pointer* find(int id) const;
  Pointer& claim(int id);
  SceneObject* topHit(Vec2 point);
  void moveOver(Pointer& p, SceneObject* top, const PointerEventData& data);
  SceneObject* handlerObject(SceneObject* from, bool forDrag);
  void send(SceneObject* target, Kind kind, const PointerEventData& data);
  PointerEventData dataFor(const Pointer& p, Vec2 delta) const;

  World& world_;
  UiSystem& ui_;
  std::vector<Pointer> pointers_;
  std::vector<UiHit> hits_;
  std::vector<SceneObject*> chain_;
  std::vector<PointerHandler*> handlers_;
};

}  // namespace dl
