#pragma once
// Internal to engine/data: converting one field to and from JSON.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/data/JsonText.h"

namespace dl {

class Component;
class SceneObject;
struct FieldInfo;

// Object references are handed to the sink with their path and a setter; the sink resolves
// now (console) or later (loading, once every object of the file exists).
using RefSink = std::function<void(const std::string& path, std::function<void(SceneObject*)> assign)>;

// Returns "expected ..., found ..." on a mismatch; nothing is changed then.
std::optional<std::string> setFieldFromJson(Component& c, const FieldInfo& f, const nlohmann::json& value,
                                            const RefSink& refs);
nlohmann::json fieldToJson(Component& c, const FieldInfo& f);

}  // namespace dl
