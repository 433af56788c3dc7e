#pragma once
// Position, rotation and scale of a scene object relative to its parent, plus the ordered list
// of its children. World values are computed from the parent chain and cached until a local
// value anywhere above changes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  // Hierarchy. Reparenting keeps the world pose when worldPositionStays, else the local one.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(-1); }
  void setAsFirstSibling() { setSiblingIndex(0); }
  // Child by path of names ("Arm/Hand"), searching only below this transform.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& ancestor) const;

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& r);
  void setLocalScale(const Vec3& s);
  void setLocalPositionAndRotation(const Vec3& p, const Quat& r);
  Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEulerDegrees(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& r);
  Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(fromEulerDegrees(degrees)); }
  void setPositionAndRotation(const Vec3& p, const Quat& r);
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void setForward(const Vec3& f) { setRotation(lookRotation(f, kUp)); }

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  void translate(const Vec3& delta, bool worldSpace = false);
  // Euler rotation in degrees, about local axes (or world axes).
  void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

  // Bumped on every pose change of this transform or an ancestor; lets other modules (physics,
  // drawing) notice moves without callbacks.
  unsigned poseVersion() const { return poseVersion_; }
  // Bumped on every pose change of any transform on this thread: while it stands still, nothing
  // moved, and a watcher can skip its scan of poseVersion()s.
  static std::uint64_t poseEpoch();

 private:
  friend class SceneObject;
  friend class World;
  void markDirty();
  void detachFromParent();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{kIdentityRotation};
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{kIdentityRotation};
  mutable bool dirty_ = true;
  unsigned poseVersion_ = 0;
};

}  // namespace dl
