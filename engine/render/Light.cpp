/*
 * Exposes a light's settings as named fields and keeps the light listed in the world's
 * RenderRegistry while enabled; without that service, both hooks do nothing.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace dl {

DL_REGISTER_COMPONENT(Light, Behaviour) {
  t.field("type", &Light::lightType);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
}

void Light::onEnable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->add(*this);
}

void Light::onDisable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->remove(*this);
}

}  // namespace dl
