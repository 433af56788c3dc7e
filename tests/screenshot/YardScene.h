#pragma once
// The fixture scene of the screenshot tests: a sunny low-poly yard with houses, walls, crates,
// barrels and trees under a gradient sky with fog, seen from head height.
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace dl::test {

struct Yard {
  Camera* camera = nullptr;
  MeshRenderer* ground = nullptr;
  MeshRenderer* marker = nullptr;  // an unlit red box in plain view
  Vec3 markerCenter{0.0f};
  MeshRenderer* litBox = nullptr;  // a lit white box whose top and front both show
  Vec3 litBoxCenter{0.0f};
  float litBoxSize = 1.0f;
  Vec3 sunDirection{0.0f};  // the way the sun's light travels
};

// The scene's settings JSON (sky, fog, palette).
const std::string& yardSettings();
// Builds the yard into the world's active scene (and sets its settings).
Yard buildYard(World& world);

}  // namespace dl::test
