#pragma once
// Weak references to scene objects and components. Game code keeps these where a target may be
// destroyed while the holder lives (a pooled enemy's target, a routine's captured object); a
// reference to something destroyed reads as null instead of dangling.
#include <memory>

namespace dl {

// Shared "alive" token: the owner holds the only strong pointer and drops it when destroyed.
using LifeToken = std::shared_ptr<const bool>;
inline LifeToken makeLifeToken() {
  return std::make_shared<const bool>(true);
}

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T must provide lifeToken() (SceneObject and Component do).
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->lifeToken();
  }

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace dl
