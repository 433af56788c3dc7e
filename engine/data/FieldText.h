#pragma once
// Reading and writing component fields as JSON text: the console's `get` and `set`, and tests.
#include <optional>
#include <string>
#include <string_view>

namespace dl {

class Component;
class World;
struct FieldInfo;

// The field's value as compact JSON ("42", "\"text\"", "[1,2,3]", object paths as strings).
std::string fieldToText(Component& component, const FieldInfo& field);
// Sets the field from text. JSON is read first; text that is not JSON counts as a string.
// Object references take a path, resolved among the world's active objects.
// Returns an error message, or nullopt on success.
std::optional<std::string> fieldFromText(Component& component, const FieldInfo& field, std::string_view text,
                                         World& world);

}  // namespace dl
