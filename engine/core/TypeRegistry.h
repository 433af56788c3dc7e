#pragma once
// Component types by name: how to create one, its designer-settable fields (name, kind,
// default from the constructor) and the named messages its methods answer. Scene data, the
// console, cloning and SendMessage all work through this table. Record types (small structs
// held in lists, such as a pool's entries) register their members the same way.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "engine/core/Routine.h"

namespace dl {

class Component;
class SceneObject;
struct TypeInfo;
struct RecordInfo;

// What each kind does (JSON form, copying, references, parts) is one row of the table in
// FieldKinds.cpp. A new kind is a value here, its member type below and that row.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Vec4,
  ObjectRef,     // SceneObject*; data gives a path
  ComponentRef,  // pointer to a component type; data gives the path of its object
  IntList,
  FloatList,
  StringList,
  BoolList,
  ObjectRefList,
  Vec3List,
  Record,      // one record type's members
  RecordList,  // std::vector of a record type
};
inline constexpr std::size_t kFieldKindCount = static_cast<std::size_t>(FieldKind::RecordList) + 1;

const char* fieldKindName(FieldKind kind);

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  // Where the value lives inside its owner: the component for fields (use slotIn), the record
  // for record members.
  std::function<void*(void* owner)> address;
  // Component references: finds the referenced component on an object (nullptr if none).
  std::function<Component*(SceneObject&)> findComponent;
  // For ComponentRef, the referenced type (a function: a type may refer to itself).
  std::function<const TypeInfo&()> refType;
  bool isEnum = false;                 // Int fields backed by an int-sized enumeration
  std::size_t fixedSize = 0;           // for lists that must keep a length (0 = any)
  const RecordInfo* record = nullptr;  // for Record and RecordList

  void* slotIn(Component& c) const { return address(&c); }
};

// A record type: its members, and what lists of it need without knowing the type.
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> members;
  FieldInfo element;  // one record, as a list element or a part the console reaches

  std::shared_ptr<void> (*make)() = nullptr;  // a record with the type's defaults
  void (*assign)(void* to, const void* from) = nullptr;
  std::shared_ptr<void> (*makeList)() = nullptr;
  std::size_t (*count)(const void* list) = nullptr;
  void* (*at)(void* list, std::size_t i) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;  // new records take the type's defaults
  void (*assignList)(void* to, const void* from) = nullptr;
  void (*swapLists)(void* a, void* b) = nullptr;

  const FieldInfo* member(std::string_view memberName) const;
  std::string memberNames() const;  // "a, b, c"
};

// A struct declared with DL_RECORD.
template <typename R>
concept RecordType = requires {
  { R::recordType() } -> std::same_as<const RecordInfo&>;
};

struct MessageHandler {
  MessageId id;
  enum class Arg { None, Int, Float, Bool, String, Object } arg = Arg::None;
  std::function<void(Component&, const MessageArg&)> call;
};

// A timed routine a type starts by name: a derived type that registers the same name runs its
// own instead of its base's.
struct RoutineStarter {
  MessageId id;
  std::function<Routine(Component&)> make;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MessageHandler> messages;
  std::vector<RoutineStarter> routines;

  const FieldInfo* field(std::string_view fieldName) const;
  const MessageHandler* message(MessageId id) const;
  // Most derived first, as for messages.
  const RoutineStarter* routine(MessageId id) const;
  bool isA(const TypeInfo& other) const;
  // Every field, base types first.
  void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

// Field kind of a member type, found at compile time.
template <typename T, typename = void>
struct FieldKindOf;
template <>
struct FieldKindOf<bool> {
  static constexpr FieldKind value = FieldKind::Bool;
};
template <>
struct FieldKindOf<int> {
  static constexpr FieldKind value = FieldKind::Int;
};
template <>
struct FieldKindOf<float> {
  static constexpr FieldKind value = FieldKind::Float;
};
template <>
struct FieldKindOf<std::string> {
  static constexpr FieldKind value = FieldKind::String;
};
template <>
struct FieldKindOf<Vec2> {
  static constexpr FieldKind value = FieldKind::Vec2;
};
template <>
struct FieldKindOf<Vec3> {
  static constexpr FieldKind value = FieldKind::Vec3;
};
template <>
struct FieldKindOf<Vec4> {
  static constexpr FieldKind value = FieldKind::Vec4;
};
template <>
struct FieldKindOf<SceneObject*> {
  static constexpr FieldKind value = FieldKind::ObjectRef;
};
template <>
struct FieldKindOf<std::vector<int>> {
  static constexpr FieldKind value = FieldKind::IntList;
};
template <>
struct FieldKindOf<std::vector<float>> {
  static constexpr FieldKind value = FieldKind::FloatList;
};
template <>
struct FieldKindOf<std::vector<std::string>> {
  static constexpr FieldKind value = FieldKind::StringList;
};
template <>
struct FieldKindOf<std::vector<bool>> {
  static constexpr FieldKind value = FieldKind::BoolList;
};
template <>
struct FieldKindOf<std::vector<SceneObject*>> {
  static constexpr FieldKind value = FieldKind::ObjectRefList;
};
template <>
struct FieldKindOf<std::vector<Vec3>> {
  static constexpr FieldKind value = FieldKind::Vec3List;
};
template <typename E>
struct FieldKindOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(sizeof(E) == sizeof(int), "enum fields must be int-sized");
  static constexpr FieldKind value = FieldKind::Int;
};
template <typename C>
struct FieldKindOf<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind value = FieldKind::ComponentRef;
};
template <RecordType R>
struct FieldKindOf<R, void> {
  static constexpr FieldKind value = FieldKind::Record;
};
template <RecordType R>
struct FieldKindOf<std::vector<R>, void> {
  static constexpr FieldKind value = FieldKind::RecordList;
};

// The component found on an object for a component reference (defined in SceneObject.h).
template <typename Target>
Component* findComponentOn(SceneObject& o);

// Fills in a field's kind and what the kind needs from the member type T.
template <typename T>
void describeFieldType(FieldInfo& f) {
  f.kind = FieldKindOf<T>::value;
  f.isEnum = std::is_enum_v<T>;
  if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, SceneObject*>) {
    using Target = std::remove_pointer_t<T>;
    f.findComponent = [](SceneObject& o) -> Component* { return findComponentOn<Target>(o); };
    f.refType = []() -> const TypeInfo& { return Target::staticType(); };
  } else if constexpr (RecordType<T>) {
    f.record = &T::recordType();
  } else if constexpr (requires { typename T::value_type; }) {
    if constexpr (RecordType<typename T::value_type>) f.record = &T::value_type::recordType();
  }
}

template <typename R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}

  template <typename T>
  RecordBuilder& member(std::string name, T R::*m) {
    FieldInfo f;
    f.name = std::move(name);
    describeFieldType<T>(f);
    f.address = [m](void* owner) -> void* { return &(static_cast<R*>(owner)->*m); };
    info_.members.push_back(std::move(f));
    return *this;
  }

 private:
  RecordInfo& info_;
};

template <typename C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // `member` may belong to a base class of C (a field declared once on a shared base).
  template <typename T, typename B>
  TypeBuilder& field(std::string name, T B::*member) requires std::is_base_of_v<B, C> {
    FieldInfo f;
    f.name = std::move(name);
    describeFieldType<T>(f);
    f.address = [member](void* owner) -> void* {
      return &(static_cast<C*>(static_cast<Component*>(owner))->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A list field whose length is fixed (designer data must give exactly `size` entries).
  template <typename T, typename B>
  TypeBuilder& fixedList(std::string name, std::vector<T> B::*member,
                         std::size_t size) requires std::is_base_of_v<B, C> {
    field(std::move(name), member);
    info_.fields.back().fixedSize = size;
    return *this;
  }

  // A routine that Behaviour::startRoutine(name) starts.
  TypeBuilder& routine(std::string_view name, Routine (C::*method)()) {
    info_.routines.push_back(
        {MessageId(name), [method](Component& c) { return (static_cast<C&>(c).*method)(); }});
    return *this;
  }

  TypeBuilder& message(std::string_view name, void (C::*method)()) {
    add(name, MessageHandler::Arg::None,
        [method](Component& c, const MessageArg&) { (static_cast<C&>(c).*method)(); });
    return *this;
  }
  TypeBuilder& message(std::string_view name, void (C::*method)(int)) {
    add(name, MessageHandler::Arg::Int,
        [method](Component& c, const MessageArg& a) { (static_cast<C&>(c).*method)(std::get<int>(a)); });
    return *this;
  }
  TypeBuilder& message(std::string_view name, void (C::*method)(float)) {
    add(name, MessageHandler::Arg::Float,
        [method](Component& c, const MessageArg& a) { (static_cast<C&>(c).*method)(std::get<float>(a)); });
    return *this;
  }
  TypeBuilder& message(std::string_view name, void (C::*method)(bool)) {
    add(name, MessageHandler::Arg::Bool,
        [method](Component& c, const MessageArg& a) { (static_cast<C&>(c).*method)(std::get<bool>(a)); });
    return *this;
  }
  TypeBuilder& message(std::string_view name, void (C::*method)(const std::string&)) {
    add(name, MessageHandler::Arg::String, [method](Component& c, const MessageArg& a) {
      (static_cast<C&>(c).*method)(std::get<std::string>(a));
    });
    return *this;
  }
  TypeBuilder& message(std::string_view name, void (C::*method)(SceneObject*)) {
    add(name, MessageHandler::Arg::Object, [method](Component& c, const MessageArg& a) {
      (static_cast<C&>(c).*method)(std::get<SceneObject*>(a));
    });
    return *this;
  }

 private:
  void add(std::string_view name, MessageHandler::Arg arg,
           std::function<void(Component&, const MessageArg&)> fn) {
    info_.messages.push_back({MessageId(name), arg, std::move(fn)});
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Defines type C (derived from Base) once; later calls return the same entry.
  template <typename C, typename Base>
  const TypeInfo& define(std::string name, void (*describe)(TypeBuilder<C>&)) {
    const TypeInfo* base = &Base::staticType();
    TypeInfo& info = entry(std::move(name), base);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info.create = [] { return std::unique_ptr<Component>(new C()); };
    TypeBuilder<C> b(info);
    if (describe) describe(b);
    return info;
  }
  const TypeInfo& defineRoot(std::string name);

  // Defines record type R once; later calls return the same entry.
  template <typename R>
  const RecordInfo& defineRecord(std::string name, void (*describe)(RecordBuilder<R>&)) {
    static_assert(std::is_default_constructible_v<R> && std::is_copy_assignable_v<R>,
                  "records are made with their defaults and copied whole");
    RecordInfo& info = recordEntry(std::move(name));
    if (info.make) return info;
    info.make = [] { return std::shared_ptr<void>(std::make_shared<R>()); };
    info.assign = [](void* to, const void* from) { *static_cast<R*>(to) = *static_cast<const R*>(from); };
    info.makeList = [] { return std::shared_ptr<void>(std::make_shared<std::vector<R>>()); };
    info.count = [](const void* l) { return static_cast<const std::vector<R>*>(l)->size(); };
    info.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<R>*>(l))[i]; };
    info.resize = [](void* l, std::size_t n) { static_cast<std::vector<R>*>(l)->resize(n); };
    info.assignList = [](void* to, const void* from) {
      *static_cast<std::vector<R>*>(to) = *static_cast<const std::vector<R>*>(from);
    };
    info.swapLists = [](void* a, void* b) {
      static_cast<std::vector<R>*>(a)->swap(*static_cast<std::vector<R>*>(b));
    };
    info.element.name = info.name;
    info.element.kind = FieldKind::Record;
    info.element.record = &info;
    RecordBuilder<R> b(info);
    if (describe) describe(b);
    return info;
  }

  const TypeInfo* find(std::string_view name) const;
  const RecordInfo* findRecord(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& entry(std::string name, const TypeInfo* base);
  RecordInfo& recordEntry(std::string name);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<RecordInfo>> records_;
};

// Converts a message argument to what a handler takes; false (nothing called) on a mismatch.
bool coerceMessageArg(MessageHandler::Arg want, const MessageArg& given, MessageArg& out);

}  // namespace dl

// Declares a component class's type entry. Place inside the class body.
#define DL_COMPONENT(Class)                     \
 public:                                        \
  static const ::dl::TypeInfo& staticType();    \
  const ::dl::TypeInfo& type() const override { \
    return Class::staticType();                 \
  }                                             \
                                                \
 private:

// Defines the entry in the class's .cpp, followed by the body that lists fields and messages:
//   DL_REGISTER_COMPONENT(Soldier, dl::Behaviour) { t.field("hp", &Soldier::hp); }
#define DL_REGISTER_COMPONENT(Class, Base)                                               \
  static void dlDescribe_##Class(::dl::TypeBuilder<Class>& t);                           \
  const ::dl::TypeInfo& Class::staticType() {                                            \
    static const ::dl::TypeInfo& info =                                                  \
        ::dl::TypeRegistry::instance().define<Class, Base>(#Class, &dlDescribe_##Class); \
    return info;                                                                         \
  }                                                                                      \
  [[maybe_unused]] static const bool dlRegistered_##Class = (Class::staticType(), true); \
  static void dlDescribe_##Class([[maybe_unused]] ::dl::TypeBuilder<Class>& t)

// Declares a record type's entry. Place inside the struct body; it stays an aggregate.
#define DL_RECORD(Type) static const ::dl::RecordInfo& recordType();

// Defines the entry in a .cpp, followed by the body that lists the members:
//   DL_REGISTER_RECORD(Wave) { r.member("count", &Wave::count); }
#define DL_REGISTER_RECORD(Type)                                                             \
  static void dlDescribeRecord_##Type(::dl::RecordBuilder<Type>& r);                         \
  const ::dl::RecordInfo& Type::recordType() {                                               \
    static const ::dl::RecordInfo& info =                                                    \
        ::dl::TypeRegistry::instance().defineRecord<Type>(#Type, &dlDescribeRecord_##Type);  \
    return info;                                                                             \
  }                                                                                          \
  [[maybe_unused]] static const bool dlRecordRegistered_##Type = (Type::recordType(), true); \
  static void dlDescribeRecord_##Type([[maybe_unused]] ::dl::RecordBuilder<Type>& r)
