/*
 * Keeps the recent path of a moving object as timed points in a ring. Enabling empties the ring
 * and enters the trail in the RenderRegistry, and disabling takes it out again. In between, each
 * after-frame call drops expired points at head_ and may add the current position at the other
 * end.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace dl {

DL_REGISTER_COMPONENT(TrailRenderer, Behaviour) {
  t.field("time", &TrailRenderer::lifetime);
  t.field("startWidth", &TrailRenderer::startWidth);
  t.field("endWidth", &TrailRenderer::endWidth);
  t.field("startColor", &TrailRenderer::startColor);
  t.field("endColor", &TrailRenderer::endColor);
  t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.field("additive", &TrailRenderer::additive);
  t.field("emitting", &TrailRenderer::emitting);
  t.message("clear", &TrailRenderer::clear);
}

void TrailRenderer::clear() {
  head_ = 0;
  count_ = 0;
}

void TrailRenderer::record(const Vec3& position, float now) {
  // Expiry comes before the emitting check, so a trail that has stopped emitting still shrinks
  // away.
  while (count_ > 0 && now - point(0).born > lifetime) {
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  if (!emitting) return;
  if (count_ > 0 && glm::distance(point(count_ - 1).position, position) < minVertexDistance) return;
  if (count_ == kMaxPoints) {  // full: the oldest point makes room
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  // With head_ 60 and count_ 10 the new point goes into slot 70 % 64 = 6.
  points_[static_cast<std::size_t>((head_ + count_) % kMaxPoints)] = TrailPoint{position, now};
  ++count_;
}

void TrailRenderer::onEnable() {
  clear();  // a re-enabled (pooled) object starts a fresh trail where it now is
  // Without a registry service the trail still records but is not registered.
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->add(*this);
}

void TrailRenderer::onDisable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->remove(*this);
}

void TrailRenderer::onAfterFrame() {
  record(transform().position(), static_cast<float>(world().time().time));
}

}  // namespace dl
