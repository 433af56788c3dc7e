#pragma once
// The game clocks of one world. Scaled time drives game logic and physics; unscaled time goes
// on while the game is paused (time scale 0). Both advance only by the frame loop.
#include <cstdint>

namespace dl {

struct Time {
  double time = 0.0;               // scaled seconds since start
  double deltaTime = 0.0;          // scaled seconds of this frame
  double unscaledTime = 0.0;       // real seconds since start (virtual in headless runs)
  double unscaledDeltaTime = 0.0;  // real seconds of this frame
  double fixedDeltaTime = 0.02;    // physics step
  double fixedTime = 0.0;          // scaled time of the last physics step
  double timeScale = 1.0;
  double maximumDeltaTime = 1.0 / 3.0;  // a long hitch never runs more than this much game time
  std::int64_t frameCount = 0;
  bool inPhysicsStep = false;

  // The step of the callback being run: fixedDeltaTime inside a physics step, else deltaTime.
  float dt() const { return static_cast<float>(inPhysicsStep ? fixedDeltaTime : deltaTime); }
  float now() const { return static_cast<float>(inPhysicsStep ? fixedTime : time); }
  double realtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace dl
