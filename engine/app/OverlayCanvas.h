#pragma once
// The root of a screen overlay the application lays over every scene: a canvas on a 1280x720
// reference, drawn at `sortOrder`, that survives scene loads.
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace dl {

inline SceneObject& createOverlayCanvas(World& world, std::string_view name, int sortOrder,
                                        float matchWidthOrHeight) {
  SceneObject& root = world.createObject(std::string(name));
  root.addComponent<RectTransform>();
  root.addComponent<Canvas>().sortOrder = sortOrder;
  CanvasScaler& scaler = root.addComponent<CanvasScaler>();
  scaler.referenceResolution = Vec2(1280.0f, 720.0f);
  scaler.matchWidthOrHeight = matchWidthOrHeight;
  world.dontDestroyOnLoad(root);
  return root;
}

}  // namespace dl
