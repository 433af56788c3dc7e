#pragma once
// The records taking part in the simulation, with their transforms and the pose version Bullet
// has, side by side in a dense array: every query scans it for moved objects.
#include <vector>

#include "engine/core/Transform.h"

namespace dl::phys {

struct PoseWatch {
  const Transform* transform = nullptr;
  unsigned version = 0;
  bool childParts = false;  // a body with parts that may move relative to it
  // The one watch of its transform whose moves a scan counts (another record on the same
  // transform would count each move twice).
  bool counted = true;
};

// R needs an `int activeIndex` (-1 while not listed).
template <typename R>
class ActiveList {
 public:
  void add(R& r, const Transform& t, bool childParts, bool counted) {
    if (r.activeIndex >= 0) return;
    r.activeIndex = static_cast<int>(records_.size());
    records_.push_back(&r);
    poses_.push_back({&t, t.poseVersion(), childParts, counted});
  }
  bool watches(const Transform& t) const {
    for (const PoseWatch& w : poses_)
      if (w.transform == &t) return true;
    return false;
  }
  void remove(R& r) {
    const int i = r.activeIndex;
    if (i < 0) return;
    const auto slot = static_cast<std::size_t>(i);
    records_[slot] = records_.back();
    poses_[slot] = poses_.back();
    records_[slot]->activeIndex = i;
    records_.pop_back();
    poses_.pop_back();
    r.activeIndex = -1;
  }
  // Only for listed records.
  PoseWatch& watch(const R& r) { return poses_[static_cast<std::size_t>(r.activeIndex)]; }

  std::size_t size() const { return records_.size(); }
  R& operator[](std::size_t i) const { return *records_[i]; }
  PoseWatch& pose(std::size_t i) { return poses_[i]; }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<R*> records_;
  std::vector<PoseWatch> poses_;
};

}  // namespace dl::phys
