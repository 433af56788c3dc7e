#pragma once
// A small soldier rig and clip builders shared by the animation tests.
//   Soldier
//     Hips
//       Spine
//         RightArm
//           RightHand
//         Head
//       LeftLeg
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animations.h"
#include "engine/core/World.h"

namespace dl::test {

inline const char* const kRigBones[] = {
    "Hips",        "Hips/Spine", "Hips/Spine/RightArm", "Hips/Spine/RightArm/RightHand", "Hips/Spine/Head",
    "Hips/LeftLeg"};

struct Rig {
  explicit Rig(World& world) : root(world.createObject("Soldier")) {
    for (const char* path : kRigBones) {
      std::string p(path);
      const std::size_t slash = p.rfind('/');
      Transform* parent =
          slash == std::string::npos ? &root.transform() : root.transform().find(p.substr(0, slash));
      world.createObject(slash == std::string::npos ? p : p.substr(slash + 1), parent);
    }
    anim = &root.addComponent<Animation>();
  }
  Transform& bone(const std::string& path) { return *root.transform().find(path); }
  float x(const std::string& path) { return bone(path).localPosition().x; }

  SceneObject& root;
  Animation* anim = nullptr;
};

// A clip moving each listed bone's local x from 0 at time 0 to `x` at `length`.
inline std::shared_ptr<AnimationClip> slideClip(const std::string& name, float length, float x,
                                                std::initializer_list<const char*> bones,
                                                WrapMode wrap = WrapMode::Once) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrapMode = wrap;
  for (const char* b : bones) {
    BoneTrack& t = clip->track(b);
    t.position = {{0.0f, Vec3(0.0f), false}, {length, Vec3(x, 0.0f, 0.0f), false}};
  }
  return clip;
}

// A clip holding each listed bone at local x = `x` for its whole length.
inline std::shared_ptr<AnimationClip> holdClip(const std::string& name, float length, float x,
                                               std::initializer_list<const char*> bones,
                                               WrapMode wrap = WrapMode::Loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrapMode = wrap;
  for (const char* b : bones) clip->track(b).position = {{0.0f, Vec3(x, 0.0f, 0.0f), false}};
  return clip;
}

}  // namespace dl::test
