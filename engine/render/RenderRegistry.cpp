/*
 * Keeps one list of component pointers per drawable type. The add and remove overloads forward to
 * shared templates, which rely on one invariant: a listed component's renderSlot_ is its index in
 * its list, and -1 means it is in none. The registry does not own the components, so they must be
 * removed before they are freed.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace dl {

// Swap-removal through the slot each component keeps: O(1) however large the scene.
template <typename T>
void RenderRegistry::addTo(std::vector<T*>& list, T& item) {
  if (item.renderSlot_ >= 0) return;
  item.renderSlot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <typename T>
void RenderRegistry::removeFrom(std::vector<T*>& list, T& item) {
  const auto slot = static_cast<std::size_t>(item.renderSlot_);
  // An item that was already removed, or that sits in another registry, fails this test and is
  // left alone. The sign is tested because a slot of -1 has become a huge index above.
  if (item.renderSlot_ < 0 || slot >= list.size() || list[slot] != &item) return;
  list[slot] = list.back();
  list[slot]->renderSlot_ = static_cast<int>(slot);
  list.pop_back();
  // Must come last: when the item is itself the back element, the line that renumbers the moved
  // element has just written to it.
  item.renderSlot_ = -1;
}

template <typename T>
void RenderRegistry::release(std::vector<T*>& list) {
  for (T* item : list) item->renderSlot_ = -1;
  list.clear();
}

RenderRegistry::~RenderRegistry() {
  // Components outliving the registry must not point back into it.
  release(cameras_);
  release(lights_);
  release(meshes_);
  release(particles_);
  release(trails_);
  release(markers_);
}

void RenderRegistry::add(Camera& c) {
  addTo(cameras_, c);
}
void RenderRegistry::remove(Camera& c) {
  removeFrom(cameras_, c);
}
void RenderRegistry::add(Light& l) {
  addTo(lights_, l);
}
void RenderRegistry::remove(Light& l) {
  removeFrom(lights_, l);
}
void RenderRegistry::add(MeshRenderer& m) {
  addTo(meshes_, m);
}
void RenderRegistry::remove(MeshRenderer& m) {
  removeFrom(meshes_, m);
}
void RenderRegistry::add(ParticleSystem& p) {
  addTo(particles_, p);
}
void RenderRegistry::remove(ParticleSystem& p) {
  removeFrom(particles_, p);
}
void RenderRegistry::add(TrailRenderer& t) {
  addTo(trails_, t);
}
void RenderRegistry::remove(TrailRenderer& t) {
  removeFrom(trails_, t);
}
void RenderRegistry::add(MinimapMarker& m) {
  addTo(markers_, m);
}
void RenderRegistry::remove(MinimapMarker& m) {
  removeFrom(markers_, m);
}

Camera* RenderRegistry::mainCamera() const {
  Camera* best = nullptr;
  // On equal depths the camera nearer the front of the list wins, and removals can reorder that
  // list. With no camera the result is null.
  for (Camera* c : cameras_)
    if (!best || c->depth < best->depth) best = c;
  return best;
}

}  // namespace dl
