/*
 * Calls staticType() on each drawing component type, so that these references keep the types' code
 * in a static link; a new type needs its own line.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace dl {

void registerRenderTypes() {
  Camera::staticType();
  Light::staticType();
  MeshRenderer::staticType();
  MinimapMarker::staticType();
  ParticleSystem::staticType();
  TrailRenderer::staticType();
}

}  // namespace dl
