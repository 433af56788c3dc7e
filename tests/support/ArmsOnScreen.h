#pragma once
// Where the first-person arms land on the screen: the box round every drawn mesh below a weapon
// object, projected by the main camera and cut to the screen. Header only, for the test
// programs that link the drawing module.
#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Rect.h"

namespace game::test {

// The screen box (pixels, origin bottom-left) of what is drawn of the meshes below `weapon`: a
// grid of points over every triangle, projected, keeping those in front of the near plane and
// on the screen (a slab that crosses the screen's edge counts only for its part on it). Empty
// when nothing is on the screen.
inline dl::Rect armsOnScreen(dl::World& world, const dl::SceneObject& weapon) {
  constexpr int kGrid = 8;  // steps along each triangle side
  dl::Camera* camera = dl::Camera::main(world);
  dl::MeshLibrary* meshes = world.service<dl::MeshLibrary>();
  if (!camera || !meshes) return {};
  const dl::Vec2 screen = camera->screenSize();
  std::vector<dl::MeshRenderer*> parts;
  weapon.getComponentsInChildren<dl::MeshRenderer>(parts);
  dl::Vec2 lo(1e9f), hi(-1e9f);
  for (dl::MeshRenderer* r : parts) {
    if (!r->isActiveAndEnabled()) continue;
    const dl::MeshId id = r->resolvedMesh(*meshes);
    if (!meshes->valid(id)) continue;
    const auto& v = meshes->mesh(id).vertices;
    const dl::Mat4& toWorld = r->transform().localToWorld();
    for (std::size_t t = 0; t + 2 < v.size(); t += 3) {
      const dl::Vec3 a = v[t].position, ab = v[t + 1].position - a, ac = v[t + 2].position - a;
      for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; i + j <= kGrid; ++j) {
          const dl::Vec3 local =
              a + ab * (static_cast<float>(i) / kGrid) + ac * (static_cast<float>(j) / kGrid);
          const dl::Vec3 p = camera->worldToScreenPoint(dl::Vec3(toWorld * dl::Vec4(local, 1.0f)), screen);
          if (p.z < camera->nearClip || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y)
            continue;
          lo = glm::min(lo, dl::Vec2(p));
          hi = glm::max(hi, dl::Vec2(p));
        }
    }
  }
  if (lo.x > hi.x) return {};
  return dl::Rect::fromMinMax(lo, hi);
}

inline bool overlaps(const dl::Rect& a, const dl::Rect& b) {
  return !a.empty() && !b.empty() && !a.intersect(b).empty();
}

}  // namespace game::test
