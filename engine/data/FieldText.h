#pragma once
// Reading and writing component fields as JSON text: the console's `get` and `set`, and tests.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldSlot.h"

namespace dl {

class Component;
class World;
struct FieldInfo;

// The value as compact JSON ("42", "\"text\"", "[1,2,3]", records as objects, object paths as
// strings). Plain strings print bare.
std::string fieldToText(Component& component, const FieldInfo& field);
std::string fieldToText(const FieldSlot& slot);
// Sets the value from text. JSON is read first; text that is not JSON counts as a string.
// Object references take a path, resolved among the world's active objects. On an error nothing
// is changed.
std::optional<std::string> fieldFromText(Component& component, const FieldInfo& field, std::string_view text,
                                         World& world);
// The same for a field or a part of one (findFieldPath: "itemsToPool/2/amountToPool").
std::optional<FieldError> fieldFromText(const FieldSlot& slot, std::string_view text, World& world);

}  // namespace dl
