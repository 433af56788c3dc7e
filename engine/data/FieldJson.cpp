#include "engine/data/FieldJson.h"

#include "engine/core/Component.h"

namespace dl {

using nlohmann::json;

std::optional<FieldError> setFieldFromJson(Component& c, const FieldInfo& f, const json& v,
                                           const RefSink& refs) {
  FieldReading reading;
  if (auto e = fieldKindOps(f.kind).read(f.slotIn(c), f, v, reading)) return e;
  for (PendingFieldRef& r : reading.refs) {
    // Set by pointer when resolved: the value read may hold the reference deep in a list.
    refs(r.pointer, r.path, [&c, &f, pointer = r.pointer](SceneObject* o) {
      setReferenceAt(FieldSlot{f.slotIn(c), &f}, pointer, o);
    });
  }
  return std::nullopt;
}

json fieldToJson(Component& c, const FieldInfo& f) {
  return fieldKindOps(f.kind).write(f.slotIn(c), f);
}

}  // namespace dl
