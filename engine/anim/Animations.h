#pragma once
// The animation module's part of the frame: advances and samples every live Animation in the
// frame hook (after behaviours' onFrame, so a clip played there shows this frame), on the
// scaled clock. Also owns the clip library the components load their data clips from.
// Create it after the world and destroy it before: it registers itself as a system and as the
// world's Animations service.
#include <vector>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/World.h"

namespace dl {

class Animation;

class Animations : public FrameSystem {
 public:
  explicit Animations(World& world);
  ~Animations() override;
  Animations(const Animations&) = delete;
  Animations& operator=(const Animations&) = delete;

  void frame(World& world) override;

  ClipLibrary& library() { return library_; }
  std::size_t liveCount() const { return count_; }

 private:
  friend class Animation;
  void add(Animation& animation);
  void remove(Animation& animation);

  World& world_;
  ClipLibrary library_;
  std::vector<Animation*> live_;  // null slots are compacted after the frame's pass
  std::size_t count_ = 0;
  bool holes_ = false;
};

}  // namespace dl
