/*
 * Interns names into small integer ids, so that equal names compare as equal numbers, and formats
 * message arguments as text. The map finds the id for a name, and the id is then the index of that
 * name in the list, so the two must grow together.
 */
#include "engine/core/Message.h"

#include <fmt/format.h>

#include <deque>
#include <unordered_map>

namespace dl {
namespace {

// Transparent hashing: looking a name up never builds a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
  std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names{""};  // id 0 is "no name"
};

NameTable& table() {
  // Built on first use, so static initialisers elsewhere can already create ids.
  static NameTable t;
  return t;
}

}  // namespace

MessageId::MessageId(std::string_view name) {
  NameTable& t = table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  // The size is read before appending: the first new name gets 1, the next 2.
  id_ = static_cast<std::uint32_t>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id_);
}

const std::string& MessageId::name() const {
  // A deque keeps references to its elements valid while it grows at the end.
  return table().names[id_];
}

std::string describeArg(const MessageArg& arg) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(int v) const { return fmt::format("int {}", v); }
    std::string operator()(float v) const { return fmt::format("float {}", v); }
    std::string operator()(bool v) const { return v ? "bool true" : "bool false"; }
    std::string operator()(const std::string& v) const { return fmt::format("string \"{}\"", v); }
    // The pointer is not followed, so a null object also prints "object".
    std::string operator()(SceneObject*) const { return "object"; }
  };
  return std::visit(V{}, arg);
}

}  // namespace dl
