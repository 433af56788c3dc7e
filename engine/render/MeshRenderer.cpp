/*
 * Registers the component's fields, joins and leaves the world's render registry as it is enabled
 * and disabled, and turns mesh and paint names into ids on demand. Setting a name only marks the
 * cached result stale; the lookup and its error log wait for resolvedMesh, which must therefore
 * run before paintSlot() shows a new paint.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace dl {

DL_REGISTER_COMPONENT(MeshRenderer, Behaviour) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("paint", &MeshRenderer::paint);
  t.field("blend", &MeshRenderer::blend);
  t.field("unlit", &MeshRenderer::unlit);
  t.field("fog", &MeshRenderer::fog);
  t.field("pattern", &MeshRenderer::pattern);
  t.field("patternScale", &MeshRenderer::patternScale);
  t.field("patternStrength", &MeshRenderer::patternStrength);
}

void MeshRenderer::setMesh(const std::string& name) {
  mesh = name;
  meshId_ = kUnresolved;
}

void MeshRenderer::setMesh(MeshId id) {
  // The `mesh` string keeps its old name; the id wins until a name is set again.
  meshId_ = id;
}

void MeshRenderer::setPaint(const std::string& slotName) {
  paint = slotName;
  paintResolved_ = false;
}

MeshId MeshRenderer::resolvedMesh(MeshLibrary& library) {
  if (!paintResolved_) {
    // Set before the lookup so that a bad name is logged once, not on each call.
    paintResolved_ = true;
    paintSlot_ = PaletteSlot::None;
    if (!paint.empty()) {
      if (auto s = paletteSlotFromName(paint))
        paintSlot_ = *s;
      else
        log::error("{}: MeshRenderer paint '{}' is not a palette slot", object().path(), paint);
    }
  }
  // A failed lookup is cached as kNoMesh too, so a mesh added later under that name is picked up
  // only after another setMesh.
  if (meshId_ == kUnresolved) meshId_ = mesh.empty() ? kNoMesh : library.find(mesh);
  return library.valid(meshId_) ? meshId_ : kNoMesh;
}

void MeshRenderer::onEnable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->add(*this);
}

void MeshRenderer::onDisable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->remove(*this);
}

}  // namespace dl
