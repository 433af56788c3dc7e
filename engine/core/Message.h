#pragma once
// Named messages: a name interned once into an id, and the one optional argument.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dl {

class SceneObject;

// Interned message or method name. Compare ids, not strings, on hot paths.
class MessageId {
 public:
  MessageId() = default;
  explicit MessageId(std::string_view name);
  const std::string& name() const;
  std::uint32_t value() const { return id_; }
  bool operator==(const MessageId&) const = default;
  bool valid() const { return id_ != 0; }

 private:
  std::uint32_t id_ = 0;
};

// The single argument of a named message (none, or one value).
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, SceneObject*>;

enum class SendOptions { RequireReceiver, DontRequireReceiver };

std::string describeArg(const MessageArg& arg);

}  // namespace dl
