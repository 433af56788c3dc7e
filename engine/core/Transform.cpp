/*
 * Keeps a tree of local poses and derives world poses from it on demand. Setters write local
 * values, converting world input through the parent first, then markDirty invalidates the cached
 * matrix and rotation of the whole subtree. The next world query reaches localToWorld, which
 * recomputes up the parent chain as far as needed. Changing a local value without markDirty would
 * leave stale world poses here and in descendants, and watchers of the version counters would miss
 * the move.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace dl {

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
  // A root has no parent list to search, so its order comes from the owning object.
  if (!parent_) return owner_.rootIndex();
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) {
    owner_.setRootIndex(index);
    return;
  }
  auto& s = parent_->children_;
  // Removal comes first, so the index counts the remaining siblings: moving A to 1 in A, B, C
  // gives B, A, C. A negative or too large index, such as the -1 of setAsLastSibling, appends.
  // Poses don't depend on order, so nothing is marked dirty.
  s.erase(std::find(s.begin(), s.end(), this));
  if (index < 0 || index > static_cast<int>(s.size())) index = static_cast<int>(s.size());
  s.insert(s.begin() + index, this);
}

// Descends one name per pass, taking the first match in sibling order without backtracking to a
// later namesake. Empty parts are skipped, so "Arm//Hand" equals "Arm/Hand" and an empty path
// returns this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* c : at->children_) {
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as its own child here, which also lets setParent refuse itself as parent.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Only unlinks; the cached world pose stays as it was, so a caller that goes on using the
// transform must mark it dirty.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // World values must be read before the parent changes, since afterwards they would be derived
  // from the new chain.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  owner_.changeParent(parent);
  if (worldPositionStays) {
    if (parent) {
      const Quat pr = parent->rotation();
      localRotation_ = glm::normalize(glm::inverse(pr) * wr);
      localPosition_ = parent->inverseTransformPoint(wp);
      const Vec3 ps = parent->lossyScale();
      // Scale is divided out per axis: world 6 under a parent of 2 gives local 3. A zero parent
      // axis can't be divided out, so the world value is kept as local.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  markDirty();
}

namespace {
// Each thread counts separately, so a watcher must compare epochs on the thread that moves the
// transforms.
thread_local std::uint64_t tPoseEpoch = 0;
}  // namespace

std::uint64_t Transform::poseEpoch() {
  return tPoseEpoch;
}

// Walks the whole subtree: every descendant's pose version must move, read or not.
void Transform::markDirty() {
  ++tPoseEpoch;
  ++poseVersion_;
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& r) {
  localPosition_ = p;
  localRotation_ = glm::normalize(r);
  markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(const Quat& r) {
  localRotation_ = glm::normalize(r);
  markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

// A clean transform implies clean ancestors: computing one refreshes its parents first, and
// dirtying a parent dirties its children. That is why testing this one flag is enough.
const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
      world_ = parent_->localToWorld() * local;
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
  return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
  // Called for its side effect of refreshing worldRotation_.
  localToWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  // Multiplies scales per axis and ignores rotations between levels, so it is approximate when a
  // rotated child sits under a non-uniform scale. It isn't cached; each call walks to the root.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markDirty();
}

void Transform::setRotation(const Quat& r) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
  markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& r) {
  setPosition(p);
  setRotation(r);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
  if (worldSpace)
    setPosition(position() + delta);
  else
    setPosition(position() + rotation() * delta);
}

void Transform::rotate(const Vec3& eulerDegrees, bool worldSpace) {
  // Multiplying on the left turns about world axes, on the right about the transform's own.
  const Quat q = fromEulerDegrees(eulerDegrees);
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = angleAxisDegrees(degrees, axis);
  // Turning the offset from the point keeps the distance to it; the same turn is then applied to
  // the orientation.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

}  // namespace dl
