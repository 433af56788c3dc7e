#pragma once

namespace dl {

// How RigidBody::addForce reads its vector. All modes take effect at the next physics step.
enum class ForceMode {
  Force,           // newtons for one step: dv = F * dt / m
  Acceleration,    // m/s^2 for one step, mass ignored: dv = a * dt
  Impulse,         // newton-seconds: dv = J / m
  VelocityChange,  // m/s, mass ignored: dv = v
};

}  // namespace dl
