#include "engine/data/FieldText.h"

#include "engine/core/World.h"
#include "engine/data/FieldJson.h"

namespace dl {

std::string fieldToText(Component& component, const FieldInfo& field) {
  const nlohmann::json v = fieldToJson(component, field);
  // Plain strings print bare so scripts can compare them without quotes.
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

std::optional<std::string> fieldFromText(Component& component, const FieldInfo& field, std::string_view text,
                                         World& world) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded() || (field.kind == FieldKind::String && !value.is_string()))
    value = std::string(text);
  std::optional<std::string> refError;
  auto sink = [&](const std::string& path, const std::function<void(SceneObject*)>& assign) {
    SceneObject* o = world.find(path);
    if (!o) refError = "no active object at path '" + path + "'";
    assign(o);
  };
  if (auto e = setFieldFromJson(component, field, value, sink)) return e;
  return refError;
}

}  // namespace dl
