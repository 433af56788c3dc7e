#pragma once
// Small pieces every weapon script uses: the holder's sound source, the main camera, the
// press rate limit and drawing objects out of the match's pool.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace dl {
class AudioSource;
class Component;
class SceneObject;
class Transform;
class World;
struct Time;
}  // namespace dl

namespace game {

// The sound source on the weapon's parent (the weapon holder), or nullptr.
dl::AudioSource* holderSource(const dl::Component& weapon);
// One play of `clip` through the holder's source; nothing without a source or a clip.
void playOnHolder(const dl::Component& weapon, const std::string& clip);

// The transform of the object tagged "MainCamera", or nullptr.
dl::Transform* mainCameraTransform(const dl::World& world);

// The press rule of the rifles and the knife: a press counts only when the clock is past
// `nextFireTime`; a time far in the past is first pulled up to one frame ago.
bool pressAllowed(float& nextFireTime, float fireRate, const dl::Time& time);

// A free pooled object with that tag, placed at `position` (identity rotation) and activated;
// nullptr when the pool has none (or there is no pool).
dl::SceneObject* placeFromPool(std::string_view tag, const dl::Vec3& position);
// The same for a projectile: at rest, then pushed by `force` for one physics step.
dl::SceneObject* launchFromPool(std::string_view tag, const dl::Vec3& position, const dl::Vec3& force);

}  // namespace game
