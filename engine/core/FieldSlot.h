#pragma once
// A field, or a part of one (one record of a list, one member of a record), reached by a path
// such as "itemsToPool/2/amountToPool". The console reaches parts this way, and references read
// from data are set through the same path once every object of the file exists.
#include <optional>
#include <string>
#include <string_view>

namespace dl {

class Component;
class SceneObject;
struct FieldInfo;

struct FieldSlot {
  void* at = nullptr;  // the value
  const FieldInfo* field = nullptr;
};

// A value that could not be read: where below the field, and what was expected there.
struct FieldError {
  std::string pointer;   // "" for the field itself, "/2/amountToPool"
  std::string expected;  // "expected an integer, found string \"x\""
};

// The part at `pointer` below the slot ("/2/amountToPool"; "" is the slot itself); nullopt, with
// the reason in *why, when there is no such part.
std::optional<FieldSlot> fieldPart(FieldSlot slot, std::string_view pointer, std::string* why = nullptr);

// The field the path's first segment names, and the part the rest names. The reason for a
// failure names the path up to the segment that failed.
std::optional<FieldSlot> findFieldPath(Component& c, std::string_view path, std::string* why = nullptr);

// Sets the reference at `pointer` below the slot; false when that part is gone or holds no
// reference.
bool setReferenceAt(FieldSlot slot, std::string_view pointer, SceneObject* target);

}  // namespace dl
