#pragma once
#include "engine/core/Math.h"

namespace dl {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// One hit of a ray, line cast or sweep.
struct RaycastHit {
  Vec3 point{0.0f};   // world position of the hit
  Vec3 normal{0.0f};  // surface normal there, facing the ray
  float distance = 0.0f;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;  // the collider's object
  // The rigid body's transform when the collider belongs to one, else the collider's own: what
  // was hit as a whole (a soldier rather than his head box).
  Transform* transform = nullptr;
  RigidBody* rigidBody = nullptr;
};

}  // namespace dl
