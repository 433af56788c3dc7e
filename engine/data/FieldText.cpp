/*
 * Turns component fields into text and back through the read and write functions of each field
 * kind. The work is done on a FieldSlot; the overloads taking a component build that slot and,
 * when reading, flatten the error to one string. Object paths are looked up in the world at once,
 * while the value is read.
 */
#include "engine/data/FieldText.h"

#include "engine/core/JsonDepth.h"
#include "engine/core/World.h"
#include "engine/data/FieldJson.h"

namespace dl {

std::string fieldToText(const FieldSlot& slot) {
  const nlohmann::json v = fieldKindOps(slot.field->kind).write(slot.at, *slot.field);
  // Plain strings print bare so scripts can compare them without quotes.
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

std::string fieldToText(Component& component, const FieldInfo& field) {
  return fieldToText(FieldSlot{field.slotIn(component), &field});
}

std::optional<FieldError> fieldFromText(const FieldSlot& slot, std::string_view text, World& world) {
  const FieldKindOps& ops = fieldKindOps(slot.field->kind);
  if (auto deep = checkJsonDepth(text)) return FieldError{deep->pointer, deep->expected};
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded() && !ops.plainText && !text.empty() && (text.front() == '{' || text.front() == '['))
    // Most often JSON whose quotes the console took out.
    return FieldError{"", "expected JSON (quote it whole, with \\\" for each quote inside), found '" +
                              std::string(text) + "'"};
  // Unparsable text becomes a string, so a path like Canvas/CrossHair needs no quotes. A
  // plain-text kind also keeps other JSON as typed: 42 becomes the text "42", not a number.
  if (value.is_discarded() || (ops.plainText && !value.is_string())) value = std::string(text);
  FieldReading reading;
  reading.resolveNow = [&world](const std::string& path) { return world.find(path); };
  return ops.read(slot.at, *slot.field, value, reading);
}

std::optional<std::string> fieldFromText(Component& component, const FieldInfo& field, std::string_view text,
                                         World& world) {
  auto e = fieldFromText(FieldSlot{field.slotIn(component), &field}, text, world);
  if (!e) return std::nullopt;
  return e->pointer.empty() ? e->expected : e->pointer + ": " + e->expected;
}

}  // namespace dl
