#pragma once
// The in-match overlay as rectangles a test can hold things against: every live control of the
// overlay's panel, the HUD and the screen layer (buttons and switches), and every HUD text that
// shows something. Header only, like ArmsOnScreen.h.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game::test {

struct OverlayPart {
  std::string path;
  dl::Rect rect;
};

inline std::string pathOf(const dl::SceneObject& o) {
  std::string path = o.name();
  for (const dl::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->object().name() + "/" + path;
  return path;
}

inline bool below(const dl::SceneObject& o, const std::string& root) {
  const std::string path = pathOf(o);
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

// Buttons and switches that take a finger: under the overlay's panel, the HUD and the screen layer.
inline std::vector<OverlayPart> overlayControls(dl::World& world) {
  std::vector<OverlayPart> out;
  for (dl::Selectable* s : world.findObjectsOfType<dl::Selectable>()) {
    if (!s->isActiveAndEnabled()) continue;
    const dl::SceneObject& o = s->object();
    if (!below(o, "PanelCanvas/GamePanel") && !below(o, "Canvas") && !below(o, "ScreenCanvas")) continue;
    if (const auto* r = s->getComponent<dl::RectTransform>()) out.push_back({pathOf(o), r->rect()});
  }
  return out;
}

// The HUD's texts that show something, leaving out the labels on controls.
inline std::vector<OverlayPart> hudTexts(dl::World& world) {
  std::vector<OverlayPart> out;
  for (dl::Text* t : world.findObjectsOfType<dl::Text>()) {
    if (!t->isActiveAndEnabled() || t->text.empty() || !below(t->object(), "Canvas")) continue;
    if (t->object().getComponentInParent<dl::Selectable>()) continue;
    if (const auto* r = t->getComponent<dl::RectTransform>()) out.push_back({pathOf(t->object()), r->rect()});
  }
  return out;
}

}  // namespace game::test
