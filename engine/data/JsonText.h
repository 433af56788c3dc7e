#pragma once
// How data errors speak of JSON: a short description of a value for "expected X, found Y"
// texts, and where a syntax error sits. Every reader of JSON files says it the same way.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace dl {

// string "abc", cut after 40 bytes as "abc...", escaped as JSON writes it.
std::string describeJsonString(const std::string& s);

// null, true, false, string "abc", number 1.5, array of 2, object. For every JSON type of the
// library (the map tool reads key order-keeping objects).
template <typename Json>
std::string describeJson(const Json& v) {
  using T = typename Json::value_t;
  switch (v.type()) {
    case T::null:
      return "null";
    case T::boolean:
      return v.template get<bool>() ? "true" : "false";
    case T::string:
      return describeJsonString(v.template get<std::string>());
    case T::number_integer:
    case T::number_unsigned:
    case T::number_float:
      return "number " + v.dump();
    case T::array:
      return "array of " + std::to_string(v.size());
    case T::object:
      return "object";
    default:
      return "an unreadable value";
  }
}

// "expected valid JSON; syntax error at line L, column C" for the error the parser reported
// at `byte` (its 1-based count of bytes read) of `text`.
std::string jsonSyntaxError(std::string_view text, std::size_t byte);

}  // namespace dl
