/*
 * Holds an agent's requests and reported state, and leaves planning and movement to the NavSystem.
 * While system_ is null, a destination is only stored with pending_ set; otherwise
 * setDestination() and resume() ask the system for a path, and stop() and resetPath() halt the
 * agent there.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace dl {

DL_REGISTER_COMPONENT(NavAgent, Behaviour) {
  t.field("speed", &NavAgent::speed);
  t.field("acceleration", &NavAgent::acceleration);
  t.field("angularSpeed", &NavAgent::angularSpeed);
  t.field("stoppingDistance", &NavAgent::stoppingDistance);
  t.field("radius", &NavAgent::radius);
  t.field("height", &NavAgent::height);
  t.field("baseOffset", &NavAgent::baseOffset);
  t.message("stop", &NavAgent::stop);
  t.message("resume", &NavAgent::resume);
  t.message("resetPath", &NavAgent::resetPath);
}

void NavAgent::onEnable() {
  if (NavSystem* s = world().service<NavSystem>()) s->add(*this);
}

void NavAgent::onDisable() {
  if (system_) system_->remove(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
  destination_ = target;
  if (!system_) {
    // Not live: kept for when it is (an agent disabled later forgets it again).
    pending_ = true;
    return false;
  }
  return system_->plan(*this);
}

// stopped_ is not touched, so a stopped agent stays stopped after a reset.
void NavAgent::resetPath() {
  pending_ = false;
  goal_ = false;
  remaining_ = 0.0f;
  status_ = NavPathStatus::None;
  if (system_) system_->halt(*this);
}

void NavAgent::stop() {
  stopped_ = true;
  if (system_) system_->halt(*this);
  velocity_ = Vec3(0.0f);
}

void NavAgent::resume() {
  if (!stopped_) return;
  stopped_ = false;
  // goal_ stays set through stop(), which is what lets the path be planned again here.
  if (system_ && goal_) system_->plan(*this);
}

bool NavAgent::warp(const Vec3& position) {
  // With baseOffset 0.9, a position at height 0.9 gives feet at height 0.
  const Vec3 feet = position - Vec3(0.0f, baseOffset, 0.0f);
  if (system_) return system_->place(*this, feet);
  transform().setPosition(position);
  return false;
}

bool NavAgent::isOnNavMesh() const {
  return system_ && system_->onMesh(*this);
}

bool NavAgent::pathCorners(std::vector<Vec3>& out) const {
  if (system_) return system_->corners(*this, out);
  out.clear();
  return false;
}

}  // namespace dl
