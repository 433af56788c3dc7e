/*
 * Stores type and record descriptions by name and answers lookups on them. Registration creates
 * entries through entry and recordEntry, and the builders then fill them in. Lookups of fields,
 * messages and routines climb the base links from the most derived type, so the nearest definition
 * wins. Names are found by linear scan, and coerceMessageArg prepares an argument before a
 * handler's call.
 */
#include "engine/core/TypeRegistry.h"

namespace dl {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const MessageHandler* TypeInfo::message(MessageId id) const {
  // Most derived first, so an override in a subclass answers instead of its base.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MessageHandler& m : t->messages)
      if (m.id == id) return &m;
  return nullptr;
}

const RoutineStarter* TypeInfo::routine(MessageId id) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const RoutineStarter& r : t->routines)
      if (r.id == id) return &r;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  // Comparing addresses suffices because a name has a single entry in the registry.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
  // Recursing before the loop puts the root type's fields first. A name declared again in a
  // derived type is visited twice, base version first.
  if (base) base->forEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

const FieldInfo* RecordInfo::member(std::string_view memberName) const {
  for (const FieldInfo& m : members)
    if (m.name == memberName) return &m;
  return nullptr;
}

std::string RecordInfo::memberNames() const {
  std::string out;
  for (const FieldInfo& m : members) out += (out.empty() ? "" : ", ") + m.name;
  return out;
}

TypeRegistry& TypeRegistry::instance() {
  // Built on first use, so static initialisers in any source file can register types whatever
  // order they run in.
  static TypeRegistry r;
  return r;
}

// A known name returns its existing entry and ignores the given base. Entries are held by
// unique_ptr, so references and base pointers stay valid while the vector grows.
TypeInfo& TypeRegistry::entry(std::string name, const TypeInfo* base) {
  for (auto& t : types_)
    if (t->name == name) return *t;
  auto t = std::make_unique<TypeInfo>();
  t->name = std::move(name);
  t->base = base;
  types_.push_back(std::move(t));
  return *types_.back();
}

RecordInfo& TypeRegistry::recordEntry(std::string name) {
  for (auto& r : records_)
    if (r->name == name) return *r;
  auto r = std::make_unique<RecordInfo>();
  r->name = std::move(name);
  // A new record still has a null make, which defineRecord uses to tell it from one already filled
  // in.
  records_.push_back(std::move(r));
  return *records_.back();
}

const RecordInfo* TypeRegistry::findRecord(std::string_view name) const {
  for (const auto& r : records_)
    if (r->name == name) return r.get();
  return nullptr;
}

const TypeInfo& TypeRegistry::defineRoot(std::string name) {
  return entry(std::move(name), nullptr);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

// Handlers read the argument with std::get, so out must hold exactly the wanted alternative. On
// false, out is left untouched.
bool coerceMessageArg(MessageHandler::Arg want, const MessageArg& given, MessageArg& out) {
  using A = MessageHandler::Arg;
  switch (want) {
    case A::None:
      // A handler without parameters accepts whatever was sent and drops it.
      out = std::monostate{};
      return true;
    case A::Int:
      if (auto* i = std::get_if<int>(&given)) return out = *i, true;
      return false;
    case A::Float:
      if (auto* f = std::get_if<float>(&given)) return out = *f, true;
      // An int widens, so 3 arrives as 3.0f; a float sent to an Int handler is refused rather than
      // truncated.
      if (auto* i = std::get_if<int>(&given)) return out = static_cast<float>(*i), true;
      return false;
    case A::Bool:
      if (auto* b = std::get_if<bool>(&given)) return out = *b, true;
      return false;
    case A::String:
      if (auto* s = std::get_if<std::string>(&given)) return out = *s, true;
      return false;
    case A::Object:
      if (auto* o = std::get_if<SceneObject*>(&given)) return out = *o, true;
      // A missing argument becomes a null object pointer, so the handler must accept null.
      if (std::holds_alternative<std::monostate>(given))
        return out = static_cast<SceneObject*>(nullptr), true;
      return false;
  }
  return false;
}

}  // namespace dl
