/*
 * Gives the selection screens their scene switch, stored integers, price parsing and child
 * lookups. The lookups take null and pass it on, so calls can be chained: FindText hands the
 * result of findByPath straight to TextOn, and PriceOf accepts a null label. A failed step shows
 * up as null, an empty optional or the caller's default.
 */
#include "game/flow/SelectionSupport.h"

#include <charconv>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/ui/LoadPanel.h"

namespace game::selection {

void SwitchTo(dl::World& world, const std::string& scene) {
  // Set before the load, which is given the name from this shared field.
  Static::sceneName = scene;
  LoadPanel::LoadThroughBar(world, Static::sceneName);
}

int StoredInt(const dl::World& world, const std::string& key, int def) {
  const dl::PrefStore* prefs = world.service<dl::PrefStore>();
  return prefs ? prefs->getInt(key, def) : def;
}

void StoreInt(dl::World& world, const std::string& key, int value) {
  dl::PrefStore* prefs = world.service<dl::PrefStore>();
  // Without a store service the value is dropped silently, and StoredInt likewise falls back to
  // its default.
  if (!prefs) return;
  prefs->setInt(key, value);
  prefs->save();
}

std::optional<int> ParsePrice(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must fill the whole trimmed text: " 300 " gives 300, "300g" stops before the end,
  // "-5" is negative and a value too large for int sets ec, so the last three give no price.
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

std::optional<int> PriceOf(const dl::Text* label) {
  if (!label) return std::nullopt;
  return ParsePrice(label->text);
}

dl::SceneObject* ChildAt(const dl::Transform* parent, int index) {
  if (!parent || index < 0 || index >= parent->childCount()) return nullptr;
  return &parent->child(index)->object();
}

void SetActiveChild(const dl::Transform* parent, int index, bool active) {
  if (dl::SceneObject* child = ChildAt(parent, index)) child->setActive(active);
}

dl::Text* TextOn(dl::SceneObject* object) {
  return object ? object->getComponent<dl::Text>() : nullptr;
}

dl::Text* FindText(const dl::World& world, std::string_view path) {
  return TextOn(world.findByPath(path, true));
}

dl::Transform* FindTransform(const dl::World& world, std::string_view path) {
  dl::SceneObject* object = world.findByPath(path, true);
  return object ? &object->transform() : nullptr;
}

void ShowOnly(const dl::Transform* group, int shown) {
  if (!group) return;
  // An index outside the group, such as -1, hides the whole group.
  for (int i = 0; i < group->childCount(); ++i) group->child(i)->object().setActive(i == shown);
}

const std::string& MapName(const std::string& english, const std::string& chinese) {
  return pick(LanguageManager::mLanguage, chinese, english);
}

}  // namespace game::selection
