/*
 * Keeps a list of on-screen controls and, for each, whether this manager was the one to deactivate
 * it. add() only notes a late arrival; the frame hooks then call settle() to switch it off, while
 * setControlsEnabled() acts on the whole list at once.
 */
#include "engine/input/TouchControlManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/TouchControl.h"

namespace dl {

TouchControlManager::TouchControlManager(World& world) : world_(world) {
  world_.provide<TouchControlManager>(this);
  world_.addSystem(*this);
  for (TouchControl* c : world_.findObjectsOfType<TouchControl>(true)) add(*c);
}

TouchControlManager::~TouchControlManager() {
  world_.removeSystem(*this);
  if (world_.service<TouchControlManager>() == this) world_.provide<TouchControlManager>(nullptr);
}

std::vector<TouchControl*> TouchControlManager::controls() const {
  std::vector<TouchControl*> out;
  for (const Entry& e : entries_)
    if (TouchControl* c = e.control.get()) out.push_back(c);
  return out;
}

void TouchControlManager::add(TouchControl& control) {
  for (const Entry& e : entries_)
    if (e.control.get() == &control) return;
  entries_.push_back({Ref<TouchControl>(&control), false});
  if (!enabled_) unsettled_ = true;
}

void TouchControlManager::remove(TouchControl& control) {
  // Entries whose control is already gone are dropped along the way.
  std::erase_if(entries_, [&](const Entry& e) { return !e.control || e.control.get() == &control; });
}

void TouchControlManager::switchOff(Entry& e) {
  TouchControl* c = e.control.get();
  if (!c || e.switchedOff) return;
  c->releaseControl();
  if (c->object().activeSelf()) {
    // Set before setActive(), because callbacks it runs may add entries and move the vector,
    // leaving e dangling.
    e.switchedOff = true;
    c->object().setActive(false);
  }
}

void TouchControlManager::setControlsEnabled(bool on) {
  enabled_ = on;
  unsettled_ = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!on) {
      switchOff(e);
    } else if (e.switchedOff) {
      e.switchedOff = false;
      if (TouchControl* c = e.control.get()) c->object().setActive(true);
    }
  }
}

void TouchControlManager::settle() {
  // Runs from three hooks, so it returns at once unless add() saw a control arrive while off.
  if (!unsettled_) return;
  unsettled_ = false;
  if (enabled_) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) switchOff(entries_[i]);
}

}  // namespace dl
