/*
 * Each input hook first ages last frame's state, then folds the platform queue's events, in order,
 * into the touch, key, button and axis records. The queries only read those records, so their
 * answers stay the same from one hook to the next. Held flags, axis values and the mouse position
 * carry over between frames; edges, deltas, wheel and the quit flag start afresh. Without a queue
 * service the state is still aged, so edges clear and touches go stationary.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Strings.h"
#include "engine/platform/InputEvents.h"

namespace dl {

namespace {

bool ended(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

Input::Input(World& world) : world_(world) {
  touches_.reserve(10);
  keys_.reserve(32);
  world_.provide<Input>(this);
  world_.addSystem(*this);
}

Input::~Input() {
  world_.removeSystem(*this);
  // Withdraws the service only while it still points here, so another Input provided since then
  // keeps its place.
  if (world_.service<Input>() == this) world_.provide<Input>(nullptr);
}

// One id can have two slots in a frame, when a finger lifts and lands again. The latest slot that
// has not ended wins; if all have ended, the first one stands. The pointer leads into touches_, so
// don't keep it past the next input hook.
const Touch* Input::findTouch(int fingerId) const {
  const Touch* found = nullptr;
  for (const TouchSlot& s : touches_)
    if (s.touch.fingerId == fingerId && (!found || !ended(s.touch.phase))) found = &s.touch;
  return found;
}

// A slot waiting to end next frame counts as closed. A second landing of the same id in that frame
// then opens its own slot instead of cancelling the first tap.
Input::TouchSlot* Input::liveTouch(int id) {
  for (TouchSlot& s : touches_)
    if (s.touch.fingerId == id && !ended(s.touch.phase) && !s.endsNextFrame) return &s;
  return nullptr;
}

bool Input::mouseButton() const {
  const Touch* t = findTouch(PointerInput::kMousePointerId);
  return t && !ended(t->phase);
}

bool Input::mouseButtonDown() const {
  const Touch* t = findTouch(PointerInput::kMousePointerId);
  return t && t->phase == TouchPhase::Began;
}

// Scans the slots itself because findTouch prefers a live touch, which would hide a release
// followed by a new press in the same frame.
bool Input::mouseButtonUp() const {
  for (const TouchSlot& s : touches_)
    if (s.touch.fingerId == PointerInput::kMousePointerId && ended(s.touch.phase)) return true;
  return false;
}

const Input::KeyState* Input::findKey(std::string_view name) const {
  for (const KeyState& k : keys_)
    if (equalsIgnoreCase(k.name, name)) return &k;
  return nullptr;
}

bool Input::key(std::string_view name) const {
  const KeyState* k = findKey(name);
  return k && k->edge.held;
}

bool Input::keyDown(std::string_view name) const {
  const KeyState* k = findKey(name);
  return k && k->edge.down;
}

bool Input::keyUp(std::string_view name) const {
  const KeyState* k = findKey(name);
  return k && k->edge.up;
}

// The down edge is tested too, since a key tapped within one frame is no longer held.
bool Input::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(),
                     [](const KeyState& k) { return k.edge.held || k.edge.down; });
}

float Input::gamepadAxis(GamepadAxis axis) const {
  const auto i = static_cast<std::size_t>(axis);
  return i < axes_.size() ? axes_[i] : 0.0f;
}

bool Input::gamepadButton(GamepadButton button) const {
  const auto i = static_cast<std::size_t>(button);
  return i < buttons_.size() && buttons_[i].held;
}

bool Input::gamepadButtonDown(GamepadButton button) const {
  const auto i = static_cast<std::size_t>(button);
  return i < buttons_.size() && buttons_[i].down;
}

bool Input::gamepadButtonUp(GamepadButton button) const {
  const auto i = static_cast<std::size_t>(button);
  return i < buttons_.size() && buttons_[i].up;
}

Vec2 Input::leftStick() const {
  return {gamepadAxis(GamepadAxis::LeftX), gamepadAxis(GamepadAxis::LeftY)};
}

Vec2 Input::rightStick() const {
  return {gamepadAxis(GamepadAxis::RightX), gamepadAxis(GamepadAxis::RightY)};
}

// Only a change of state makes an edge, so a repeated down for a held key adds nothing.
void Input::press(Edge& e, bool down) {
  if (down && !e.held) {
    e.held = true;
    e.down = true;
  } else if (!down && e.held) {
    e.held = false;
    e.up = true;
  }
}

void Input::beginFrame() {
  // Erasing comes before the loop below, or a delayed end would be dropped before anyone saw it. A
  // tap in frame 5 is Began in 5, turns Ended in 6 and is erased in 7.
  std::erase_if(touches_, [](const TouchSlot& s) { return ended(s.touch.phase); });
  for (TouchSlot& s : touches_) {
    s.touch.deltaPosition = Vec2(0.0f);
    if (s.endsNextFrame) {
      s.touch.phase = s.endPhase;
      s.endsNextFrame = false;
    } else {
      s.touch.phase = TouchPhase::Stationary;
    }
  }
  for (KeyState& k : keys_) k.edge.down = k.edge.up = false;
  firstKeyDown_.clear();
  for (Edge& b : buttons_) b.down = b.up = false;
  mouseDelta_ = Vec2(0.0f);
  wheel_ = 0.0f;
  quit_ = false;
}

void Input::pointer(const PointerInput& p) {
  if (p.id == PointerInput::kMousePointerId) mousePosition_ = p.position;
  TouchSlot* s = liveTouch(p.id);
  switch (p.phase) {
    case PointerPhase::Began: {
      if (s) s->touch.phase = TouchPhase::Canceled;  // a finger we never saw lift
      TouchSlot fresh;
      fresh.touch = {p.id, TouchPhase::Began, p.position, Vec2(0.0f), p.position};
      // The push may move the slots in memory, so s must not be used after it.
      touches_.push_back(fresh);
      break;
    }
    case PointerPhase::Moved:
      if (!s) break;  // a hovering mouse: only its position
      // In its landing frame a touch stays Began with no delta. Later moves add up: x going 10,
      // 12, 15 in one frame gives a delta of 5.
      if (s->touch.phase != TouchPhase::Began) {
        s->touch.phase = TouchPhase::Moved;
        s->touch.deltaPosition += p.position - s->touch.position;
      }
      s->touch.position = p.position;
      break;
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
      if (!s) break;
      const TouchPhase end = p.phase == PointerPhase::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
      if (s->touch.phase == TouchPhase::Began) {
        s->endsNextFrame = true;
        s->endPhase = end;
      } else {
        s->touch.deltaPosition += p.position - s->touch.position;
        s->touch.phase = end;
      }
      s->touch.position = p.position;
      break;
    }
  }
}

void Input::keyEvent(const KeyInput& k) {
  KeyState* state = nullptr;
  for (KeyState& existing : keys_)
    if (equalsIgnoreCase(existing.name, k.key)) state = &existing;
  if (!state) {
    KeyState fresh;
    fresh.name = toLower(k.key);
    keys_.push_back(std::move(fresh));
    state = &keys_.back();
  }
  // Taken before press changes it, so a repeat from a key already held is not reported as the
  // first key down.
  const bool wasHeld = state->edge.held;
  press(state->edge, k.down);
  if (k.down && !wasHeld && firstKeyDown_.empty()) firstKeyDown_ = state->name;
}

void Input::input(World& world) {
  beginFrame();
  const PlatformEventQueue* queue = world.service<PlatformEventQueue>();
  if (!queue) return;
  for (const PlatformEvent& ev : queue->events()) {
    if (const auto* p = std::get_if<PointerInput>(&ev)) {
      pointer(*p);
    } else if (const auto* k = std::get_if<KeyInput>(&ev)) {
      keyEvent(*k);
    } else if (const auto* m = std::get_if<MouseMotionInput>(&ev)) {
      mouseDelta_ += m->delta;
    } else if (const auto* w = std::get_if<MouseWheelInput>(&ev)) {
      wheel_ += w->y;
    } else if (const auto* a = std::get_if<GamepadAxisInput>(&ev)) {
      // The number indexes the array, so one outside it is ignored.
      if (a->axis >= 0 && a->axis < static_cast<int>(axes_.size()))
        axes_[static_cast<std::size_t>(a->axis)] = clampf(a->value, -1.0f, 1.0f);
    } else if (const auto* b = std::get_if<GamepadButtonInput>(&ev)) {
      if (b->button >= 0 && b->button < static_cast<int>(buttons_.size()))
        press(buttons_[static_cast<std::size_t>(b->button)], b->down);
    } else if (const auto* r = std::get_if<ScreenResizeInput>(&ev)) {
      if (Screen* screen = world.service<Screen>(); screen && r->width > 0 && r->height > 0) {
        screen->width = r->width;
        screen->height = r->height;
      }
    } else if (std::holds_alternative<QuitInput>(ev)) {
      quit_ = true;
    }
  }
}

}  // namespace dl
