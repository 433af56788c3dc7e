/*
 * Turns queued pointer input into handler calls on UI objects. The frame hook feeds inputs to
 * handle, which looks up the pointer's record, hit-tests the layout, updates the chain of hovered
 * objects and then sends press, drag or release events. The record lives from a pointer's first
 * input to its end, so the objects chosen at the press still receive the later events. The hit,
 * chain and handler lists are members that are cleared and refilled, so each holds only the latest
 * result.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/platform/InputEvents.h"
#include "engine/ui/UiSystem.h"

namespace dl {

namespace {

// A handler that is not a Behaviour has no enabled state to check, so it counts as live.
bool live(PointerHandler* h) {
  auto* b = dynamic_cast<Behaviour*>(h);
  return !b || b->isActiveAndEnabled();
}

}  // namespace

EventSystem::EventSystem(World& world, UiSystem& ui) : world_(world), ui_(ui) {
  pointers_.reserve(10);
  world_.provide<EventSystem>(this);
  world_.addSystem(*this);
}

EventSystem::~EventSystem() {
  world_.removeSystem(*this);
  // Withdraws the service only if it is still this one, so a replacement provided in the meantime
  // stays registered.
  if (world_.service<EventSystem>() == this) world_.provide<EventSystem>(nullptr);
}

std::vector<UiHit> EventSystem::raycastUI(Vec2 screenPoint) {
  std::vector<UiHit> out;
  raycastUI(screenPoint, out);
  return out;
}

void EventSystem::raycastUI(Vec2 screenPoint, std::vector<UiHit>& out) {
  out.clear();
  ui_.currentLayout().raycast(screenPoint, out);
}

EventSystem::Pointer* EventSystem::find(int id) {
  for (Pointer& p : pointers_)
    if (p.inUse && p.id == id) return &p;
  return nullptr;
}

const EventSystem::Pointer* EventSystem::find(int id) const {
  for (const Pointer& p : pointers_)
    if (p.inUse && p.id == id) return &p;
  return nullptr;
}

// Returns a pointer's existing record untouched, which is what keeps its press and hover state
// across moves. Only an unknown id gets a cleared record, taken from a finished pointer if there
// is one.
EventSystem::Pointer& EventSystem::claim(int id) {
  if (Pointer* p = find(id)) return *p;
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.inUse; });
  Pointer& p = it != pointers_.end() ? *it : pointers_.emplace_back();
  p.id = id;
  p.inUse = true;
  p.down = false;
  p.clickCanceled = false;
  p.pressed.reset();
  p.dragged.reset();
  p.over.clear();
  return p;
}

SceneObject* EventSystem::pressedObject(int pointerId) const {
  const Pointer* p = find(pointerId);
  return p && p->down ? p->pressed.get() : nullptr;
}

// The front of the chain is the element hit itself; moveOver stores it first.
SceneObject* EventSystem::hoveredObject(int pointerId) const {
  const Pointer* p = find(pointerId);
  return p && !p->over.empty() ? p->over.front().get() : nullptr;
}

SceneObject* EventSystem::topHit(Vec2 point) {
  raycastUI(point, hits_);
  return hits_.empty() ? nullptr : hits_.front().object;
}

PointerEventData EventSystem::dataFor(const Pointer& p, Vec2 delta) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.delta = delta;
  d.pressPosition = p.pressPosition;
  d.pressed = p.pressed.get();
  return d;
}

// Walks from the element hit up through its parents and returns the first object with a live
// handler. For drags the handler must also want them, so a press on a button inside a scroll view
// can give the press to one object and the drag to another.
SceneObject* EventSystem::handlerObject(SceneObject* from, bool forDrag) {
  for (SceneObject* o = from; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
    handlers_.clear();
    o->getComponents<PointerHandler>(handlers_);
    for (PointerHandler* h : handlers_)
      if (live(h) && (!forDrag || h->wantsDrag())) return o;
  }
  return nullptr;
}

// A null or inactive target is dropped here, so callers can pass on whatever their references
// yield without checking first.
void EventSystem::send(SceneObject* target, Kind kind, const PointerEventData& data) {
  if (!target || !target->activeInHierarchy()) return;
  handlers_.clear();
  target->getComponents<PointerHandler>(handlers_);
  // Handlers may change the scene: take the list first, and check each is still live.
  const std::size_t n = handlers_.size();
  for (std::size_t i = 0; i < n && i < handlers_.size(); ++i) {
    PointerHandler* h = handlers_[i];
    if (!live(h)) continue;
    switch (kind) {
      case Kind::Down:
        h->onPointerDown(data);
        break;
      case Kind::Up:
        h->onPointerUp(data);
        break;
      case Kind::Click:
        h->onPointerClick(data);
        break;
      case Kind::Enter:
        h->onPointerEnter(data);
        break;
      case Kind::Exit:
        h->onPointerExit(data);
        break;
      case Kind::Drag:
        h->onDrag(data);
        break;
    }
  }
}

// Compares the old chain with the new one and tells only the objects that differ. Going from
// canvas/panel/A to canvas/panel/B exits A and enters B, while panel and canvas hear nothing. A
// null top gives an empty chain, which exits everything.
void EventSystem::moveOver(Pointer& p, SceneObject* top, const PointerEventData& data) {
  chain_.clear();
  for (SceneObject* o = top; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    chain_.push_back(o);
  const auto inChain = [&](SceneObject* o) {
    return std::find(chain_.begin(), chain_.end(), o) != chain_.end();
  };
  // Leaving first, innermost first; then entering, outermost first.
  for (const Ref<SceneObject>& was : p.over)
    if (SceneObject* o = was.get(); o && !inChain(o)) send(o, Kind::Exit, data);
  for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
    const bool wasOver =
        std::any_of(p.over.begin(), p.over.end(), [&](const Ref<SceneObject>& r) { return r.get() == *it; });
    if (!wasOver) send(*it, Kind::Enter, data);
  }
  p.over.clear();
  // Keeps the innermost object first; the exit order above and hoveredObject both depend on it.
  for (SceneObject* o : chain_) p.over.emplace_back(o);
}

void EventSystem::handle(const PointerInput& in) {
  switch (in.phase) {
    case PointerPhase::Began: {
      Pointer& p = claim(in.id);
      p.down = true;
      p.clickCanceled = false;
      p.position = p.pressPosition = in.position;
      SceneObject* top = topHit(in.position);
      // Both receivers are fixed at the press. Later moves do not choose again, so a drag keeps
      // reaching its object after the pointer has left it.
      p.pressed = handlerObject(top, false);
      p.dragged = handlerObject(top, true);
      const PointerEventData data = dataFor(p, Vec2(0.0f));
      moveOver(p, top, data);
      send(p.pressed.get(), Kind::Down, data);
      break;
    }
    case PointerPhase::Moved: {
      Pointer& p = claim(in.id);  // a pointer that is not down only hovers
      const Vec2 delta = in.position - p.position;
      p.position = in.position;
      SceneObject* top = topHit(in.position);
      const PointerEventData data = dataFor(p, delta);
      moveOver(p, top, data);
      if (!p.down) break;
      // An object that takes both the press and the drag keeps its click however far the pointer
      // goes. Otherwise, with the threshold at 10, a move of (8, 6) is exactly 10 pixels and keeps
      // the click, while (9, 6) cancels it. Moving back does not restore it.
      if (p.dragged && !(p.dragged == p.pressed) &&
          glm::length(in.position - p.pressPosition) > dragThreshold)
        p.clickCanceled = true;
      send(p.dragged.get(), Kind::Drag, data);
      break;
    }
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
      Pointer* found = find(in.id);
      // Unlike the other phases, an end never claims a record: a pointer that was not seen before
      // has nothing to release.
      if (!found) break;
      Pointer& p = *found;
      const Vec2 delta = in.position - p.position;
      p.position = in.position;
      SceneObject* top = topHit(in.position);
      const PointerEventData data = dataFor(p, delta);
      if (p.down) {
        SceneObject* pressed = p.pressed.get();
        SceneObject* dragged = p.dragged.get();
        send(pressed, Kind::Up, data);
        if (dragged && dragged != pressed) send(dragged, Kind::Up, data);
        bool overPressed = false;
        // Searches upwards from the element under the pointer, so releasing over a child of the
        // pressed object, such as a button's label, still counts. With no element hit there is no
        // click.
        for (const Transform* t = top ? &top->transform() : nullptr; t && pressed; t = t->parent())
          if (&t->object() == pressed) overPressed = true;
        if (in.phase == PointerPhase::Ended && !p.clickCanceled && overPressed)
          send(pressed, Kind::Click, data);
      }
      // The null top exits every object still in the chain, for a mouse as well as a finger. If
      // the same id hovers again, it claims a cleared record and enters afresh.
      moveOver(p, nullptr, data);
      p.inUse = false;
      p.down = false;
      p.pressed.reset();
      p.dragged.reset();
      break;
    }
  }
  // Handlers may have moved, shown or hidden anything.
  ui_.invalidate();
}

void EventSystem::pointerEvents(World& world) {
  const PlatformEventQueue* queue = world.service<PlatformEventQueue>();
  if (!queue) return;
  const auto& events = queue->events();
  // By index: a handler may queue further events.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto* p = std::get_if<PointerInput>(&events[i]);
    if (!p) continue;
    if (p->phase == PointerPhase::Moved) {
      // A run of moves of one pointer is handled as its last: one hit test instead of many.
      const PointerInput* next = nullptr;
      // Looks for the next pointer input of any id, passing over other kinds of event. For moves
      // A1 A2 B1 A3 it drops only A1, since B1 separates A2 from A3 and the order between pointers
      // is kept.
      for (std::size_t j = i + 1; j < events.size() && !next; ++j)
        next = std::get_if<PointerInput>(&events[j]);
      if (next && next->id == p->id && next->phase == PointerPhase::Moved) continue;
    }
    // The copy stays valid even if handlers add to the queue while it is being handled.
    const PointerInput copy = *p;
    handle(copy);
  }
}

}  // namespace dl
