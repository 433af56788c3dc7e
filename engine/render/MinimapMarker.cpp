/*
 * Exposes the marker's colour, size and shape as component fields, adds it to the world's
 * RenderRegistry on enable and removes it on disable; without that service both hooks do nothing.
 */
#include "engine/render/MinimapMarker.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace dl {

DL_REGISTER_COMPONENT(MinimapMarker, Behaviour) {
  t.field("color", &MinimapMarker::color);
  t.field("size", &MinimapMarker::size);
  t.field("shape", &MinimapMarker::shape);
}

void MinimapMarker::onEnable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->add(*this);
}

void MinimapMarker::onDisable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->remove(*this);
}

}  // namespace dl
