#pragma once
// Reaching into a settings row of a panel template: a named part's component, a button's label,
// and the on/off word the switches show.
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"

namespace game {

// The component T on the object at `path` below `o` (names joined by '/'), if any.
template <typename T>
T* partOf(dl::SceneObject* o, std::string_view path) {
  if (!o) return nullptr;
  dl::Transform* t = o->transform().find(path);
  return t ? t->object().getComponent<T>() : nullptr;
}

inline void setLabel(dl::Button* b, const std::string& text) {
  if (!b) return;
  if (auto* label = partOf<dl::Text>(&b->object(), "Label")) label->text = text;
}

inline std::string onOff(bool on) {
  if (chinese()) return on ? "开" : "关";
  return on ? "On" : "Off";
}

}  // namespace game
