#pragma once
// Internal to engine/data: setting one component field from JSON and reading it back, through
// the field kinds' table.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/FieldKinds.h"
#include "engine/data/JsonText.h"

namespace dl {

class Component;
class SceneObject;
struct FieldInfo;

// Object references are handed to the sink with their place below the field (a JSON pointer,
// "" for the field itself), their path and a setter; the sink resolves them once every object
// of the file exists.
using RefSink = std::function<void(const std::string& pointer, const std::string& path,
                                   std::function<void(SceneObject*)> assign)>;

// On a mismatch the error says where below the field and what was expected; nothing is
// changed then.
std::optional<FieldError> setFieldFromJson(Component& c, const FieldInfo& f, const nlohmann::json& value,
                                           const RefSink& refs);
nlohmann::json fieldToJson(Component& c, const FieldInfo& f);

}  // namespace dl
