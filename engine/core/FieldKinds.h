#pragma once
// What each field kind does, in one table: read from JSON, write to JSON, copy (references into
// a copied tree remapped), set a resolved reference, reach its parts. Scene data, the console's
// field text and instantiation all go through it, so a kind is added in one place. Internal to
// the engine modules that speak JSON (core, data, app).
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldSlot.h"
#include "engine/core/TypeRegistry.h"

namespace dl {

// Originals and their copies, for references inside a copied tree.
using CloneMap = std::vector<std::pair<const SceneObject*, SceneObject*>>;

// A reference read from data, set once its path resolves (setReferenceAt).
struct PendingFieldRef {
  std::string pointer;  // below the field
  std::string path;
};

// One read of a value from JSON.
struct FieldReading {
  std::string pointer;                // where the value being read sits, below the field
  std::vector<PendingFieldRef> refs;  // filled while resolveNow is empty
  // Set: references resolve while reading (the console), and nullptr from it is an error.
  std::function<SceneObject*(const std::string& path)> resolveNow;

  FieldError fail(std::string expected) const { return {pointer, std::move(expected)}; }
};

// Slots are untyped pointers to the value; `f` describes it (a field, a member or an element).
struct FieldKindOps {
  FieldKind kind;
  const char* name;  // "int", "object reference", for texts
  // Reads the value; on an error the slot is as it was.
  std::optional<FieldError> (*read)(void* slot, const FieldInfo& f, const nlohmann::json& v, FieldReading& r);
  nlohmann::json (*write)(void* slot, const FieldInfo& f);
  // Copies the value; references to objects of the copied tree point at their copies.
  void (*copy)(void* from, void* to, const FieldInfo& f, const CloneMap& map);
  // Reference kinds only: point the slot at the object (or what the kind finds on it).
  void (*setReference)(void* slot, const FieldInfo& f, SceneObject* target);
  // Kinds with parts only: the part one path segment names (a list index, a member name).
  std::optional<FieldSlot> (*part)(void* slot, const FieldInfo& f, std::string_view segment,
                                   std::string& why);
  // Console text that does not read as a JSON string is taken as the string itself.
  bool plainText;
};

const FieldKindOps& fieldKindOps(FieldKind kind);

// "string \"abc\"", "number 1.5", "an array of 2" for error texts.
std::string describeJson(const nlohmann::json& v);

}  // namespace dl
