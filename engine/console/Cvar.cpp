/*
 * Keeps one typed setting with its default and optional bounds, stored either in the object or in
 * a variable owned elsewhere. Reads go through current(), which picks between the two, and writes
 * are stored by assign(), which drops those that change nothing and otherwise runs the callback.
 * Text from the console is refused when it is malformed or out of bounds, while numeric writes
 * from code are converted and clamped. The default's type fixes the cvar's type for good, so a
 * value must be converted to it before assign().
 */
#include "engine/console/Cvar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/console/ValueText.h"

namespace dl {
namespace {

// Bounds are doubles for both numeric types. Narrowing a float bound again before formatting keeps
// 0.1 from showing the extra digits of its widened form.
std::string formatBound(double bound, bool isInt) {
  return isInt ? fmt::format("{}", static_cast<long long>(bound)) : formatFloat(static_cast<float>(bound));
}

}  // namespace

// Members initialise in declaration order, so default_ is copied before value_ takes the moved
// value. Swapping those two declarations would leave a moved-from string as the default.
Cvar::Cvar(std::string name, Value def, std::string help, std::optional<double> min,
           std::optional<double> max)
    : name_(std::move(name)),
      help_(std::move(help)),
      default_(def),
      value_(std::move(def)),
      min_(min),
      max_(max) {
  // Stays 0 for bool and string, which the factories create without bounds.
  double number = 0;
  if (const int* i = std::get_if<int>(&default_)) number = *i;
  if (const float* f = std::get_if<float>(&default_)) number = *f;
  if ((min_ && number < *min_) || (max_ && number > *max_) || (min_ && max_ && *min_ > *max_)) {
    throw std::invalid_argument(fmt::format("cvar {}: default {} is outside its bounds", name_, text()));
  }
}

Cvar Cvar::makeBool(std::string name, bool def, std::string help) {
  return Cvar(std::move(name), def, std::move(help), std::nullopt, std::nullopt);
}

Cvar Cvar::makeInt(std::string name, int def, std::string help, std::optional<int> min,
                   std::optional<int> max) {
  return Cvar(std::move(name), def, std::move(help), min ? std::optional<double>(*min) : std::nullopt,
              max ? std::optional<double>(*max) : std::nullopt);
}

Cvar Cvar::makeFloat(std::string name, float def, std::string help, std::optional<float> min,
                     std::optional<float> max) {
  return Cvar(std::move(name), def, std::move(help), min ? std::optional<double>(*min) : std::nullopt,
              max ? std::optional<double>(*max) : std::nullopt);
}

Cvar Cvar::makeString(std::string name, std::string def, std::string help) {
  return Cvar(std::move(name), std::move(def), std::move(help), std::nullopt, std::nullopt);
}

// The variable's present value becomes the default. Once target_ is set, current() and assign() go
// through the pointer and value_ is no longer consulted.
Cvar Cvar::bindBool(std::string name, bool& target, std::string help) {
  Cvar c = makeBool(std::move(name), target, std::move(help));
  c.target_ = &target;
  return c;
}

// makeInt checks the variable's present value too, so binding one that already lies outside the
// bounds throws.
Cvar Cvar::bindInt(std::string name, int& target, std::string help, std::optional<int> min,
                   std::optional<int> max) {
  Cvar c = makeInt(std::move(name), target, std::move(help), min, max);
  c.target_ = &target;
  return c;
}

Cvar Cvar::bindFloat(std::string name, float& target, std::string help, std::optional<float> min,
                     std::optional<float> max) {
  Cvar c = makeFloat(std::move(name), target, std::move(help), min, max);
  c.target_ = &target;
  return c;
}

Cvar Cvar::bindString(std::string name, std::string& target, std::string help) {
  Cvar c = makeString(std::move(name), target, std::move(help));
  c.target_ = &target;
  return c;
}

Cvar::Type Cvar::type() const {
  // Relies on Type listing its entries in the order of Value's alternatives, from bool at 0 to
  // string at 3; reorder both or neither.
  return static_cast<Type>(default_.index());
}

Cvar::Value Cvar::current() const {
  // Target indices run one above Value's, since index 0 means that no variable is bound.
  switch (target_.index()) {
    case 1:
      return *std::get<bool*>(target_);
    case 2:
      return *std::get<int*>(target_);
    case 3:
      return *std::get<float*>(target_);
    case 4:
      return *std::get<std::string*>(target_);
    default:
      return value_;
  }
}

std::string_view Cvar::typeName() const {
  switch (type()) {
    case Type::Bool:
      return "bool";
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  return "?";
}

bool Cvar::getBool() const {
  return getFloat() != 0.0f;
}

int Cvar::getInt() const {
  const Value v = current();
  // Ints skip the float route, which has only 24 significant bits: 16777217 would come back as
  // 16777216.
  if (const int* i = std::get_if<int>(&v)) return *i;
  return static_cast<int>(getFloat());
}

float Cvar::getFloat() const {
  const Value v = current();
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
  if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (const float* f = std::get_if<float>(&v)) return *f;
  return 0.0f;
}

std::string Cvar::format(const Value& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return formatFloat(*f);
  return std::get<std::string>(value);
}

std::string Cvar::text() const {
  return format(current());
}
std::string Cvar::defaultText() const {
  return format(default_);
}

std::optional<std::string> Cvar::setText(std::string_view text) {
  Value parsed;
  double number = 0;
  switch (type()) {
    case Type::Bool: {
      const auto b = parseBool(text);
      if (!b) return fmt::format("cvar {}: expected 0 or 1 (or true/false, on/off), got '{}'", name_, text);
      parsed = *b;
      break;
    }
    case Type::Int: {
      const auto i = parseInt(text);
      if (!i) return fmt::format("cvar {}: expected an integer, got '{}'", name_, text);
      parsed = *i;
      number = *i;
      break;
    }
    case Type::Float: {
      const auto f = parseFloat(text);
      if (!f) return fmt::format("cvar {}: expected a number, got '{}'", name_, text);
      parsed = *f;
      number = *f;
      break;
    }
    case Type::String:
      parsed = std::string(text);
      break;
  }
  const bool isInt = type() == Type::Int;
  // Both bounds are inclusive, and passing one is an error rather than a clamp: with a maximum of
  // 10, the text 12 is refused and the old value stays, whereas setInt(12) stores 10.
  if (min_ && number < *min_) {
    return fmt::format("cvar {}: {} is below the minimum {}", name_, text, formatBound(*min_, isInt));
  }
  if (max_ && number > *max_) {
    return fmt::format("cvar {}: {} is above the maximum {}", name_, text, formatBound(*max_, isInt));
  }
  assign(std::move(parsed));
  return std::nullopt;
}

void Cvar::setFloat(float value) {
  // NaN compares false with everything, so it would slip through the max and min below and reach
  // the int cast, where the result is undefined.
  if (std::isnan(value)) return;
  double v = value;
  if (min_) v = std::max(v, *min_);
  if (max_) v = std::min(v, *max_);
  switch (type()) {
    case Type::Bool:
      assign(v != 0.0);
      break;
    case Type::Int:
      // An int cvar may have no bounds, and converting a double outside int's range is undefined.
      // The cast then truncates toward zero, so 7.9 becomes 7.
      v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
      assign(static_cast<int>(v));
      break;
    case Type::Float:
      assign(static_cast<float>(v));
      break;
    case Type::String:
      assign(formatFloat(value));
      break;
  }
}

void Cvar::setInt(int value) {
  if (type() != Type::Int) {
    setFloat(static_cast<float>(value));
    return;
  }
  // Kept in integers: a float round trip would lose large values.
  long long v = value;
  // The casts are exact because an int cvar's bounds started out as ints.
  if (min_) v = std::max(v, static_cast<long long>(*min_));
  if (max_) v = std::min(v, static_cast<long long>(*max_));
  assign(static_cast<int>(v));
}

void Cvar::setBool(bool value) {
  if (type() == Type::String) {
    assign(std::string(value ? "1" : "0"));
    return;
  }
  // Bounds still apply on this route: true written to an int cvar with a minimum of 2 stores 2.
  setInt(value ? 1 : 0);
}

void Cvar::setString(std::string value) {
  if (type() == Type::String) {
    assign(std::move(value));
    return;
  }
  (void)setText(value);
}

void Cvar::reset() {
  // Using assign() writes a bound variable and runs the callback as any other change would. The
  // default met the bounds at construction, so it needs no clamp.
  assign(default_);
}

Cvar& Cvar::onChange(OnChange callback) {
  onChange_ = std::move(callback);
  return *this;
}

void Cvar::assign(Value value) {
  // Compares with the live value, so a bound variable that the code has already set to `value`
  // directly counts as unchanged.
  if (value == current()) return;
  switch (target_.index()) {
    case 1:
      *std::get<bool*>(target_) = std::get<bool>(value);
      break;
    case 2:
      *std::get<int*>(target_) = std::get<int>(value);
      break;
    case 3:
      *std::get<float*>(target_) = std::get<float>(value);
      break;
    case 4:
      *std::get<std::string*>(target_) = std::get<std::string>(value);
      break;
    default:
      value_ = std::move(value);
  }
  // Runs after the store, so the callback reads the new value. A callback that writes this same
  // cvar re-enters assign(), which ends only when a write changes nothing.
  if (onChange_) onChange_(*this);
}

}  // namespace dl
