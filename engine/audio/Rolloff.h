#pragma once
// How a 3D sound fades with distance from the listener.
namespace dl {

enum class Rolloff : int {
  Inverse,  // full volume up to minDistance, then minDistance / distance, held beyond maxDistance
  Linear,   // full volume up to minDistance, falling in a straight line to silence at maxDistance
};

// Gain of a sound `distance` away. `blend` is the source's spatial blend (0..1): it scales
// the fade, so a half-3D source fades half as much.
float rolloffGain(Rolloff model, float distance, float minDistance, float maxDistance, float blend = 1.0f);

}  // namespace dl
