/*
 * Keeps the list of live animations and advances each by the frame's delta time, deleting emptied
 * slots once the pass is over.
 */
#include "engine/anim/Animations.h"

#include <algorithm>

#include "engine/anim/Animation.h"

namespace dl {

Animations::Animations(World& world) : world_(world), library_(&world) {
  world_.addSystem(*this);
  world_.provide<Animations>(this);
}

Animations::~Animations() {
  for (Animation* a : live_)
    if (a) a->system_ = nullptr;
  world_.removeSystem(*this);
  if (world_.service<Animations>() == this) world_.provide<Animations>(nullptr);
}

void Animations::add(Animation& animation) {
  if (animation.system_ == this) return;
  animation.system_ = this;
  // If this runs during a frame's pass, the loop rereads the size and still reaches the new entry,
  // so it advances in that same frame.
  live_.push_back(&animation);
  ++count_;
}

void Animations::remove(Animation& animation) {
  if (animation.system_ != this) return;
  animation.system_ = nullptr;
  auto it = std::find(live_.begin(), live_.end(), &animation);
  // Erasing here would shift the later entries under frame's index and make it skip one.
  if (it != live_.end()) *it = nullptr;
  holes_ = true;
  --count_;
}

void Animations::frame(World& world) {
  const float dt = static_cast<float>(world.time().deltaTime);
  // By index: an ended listener may enable or disable other animations.
  for (std::size_t i = 0; i < live_.size(); ++i)
    if (Animation* a = live_[i]) a->advance(dt);
  if (holes_) {
    std::erase(live_, nullptr);
    holes_ = false;
  }
}

}  // namespace dl
