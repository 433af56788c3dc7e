#pragma once
// A typed console setting: name, default, help, current value, optional bounds for numbers and
// an optional callback run whenever the value changes. The value lives in the cvar, or in a
// variable the code owns and reads directly (a bound cvar: bindBool, bindInt, ...).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dl {

class Cvar {
 public:
  enum class Type { Bool, Int, Float, String };
  using OnChange = std::function<void(const Cvar&)>;

  // A default outside [min, max] is a programming error and throws std::invalid_argument.
  static Cvar makeBool(std::string name, bool def, std::string help);
  static Cvar makeInt(std::string name, int def, std::string help, std::optional<int> min = std::nullopt,
                      std::optional<int> max = std::nullopt);
  static Cvar makeFloat(std::string name, float def, std::string help,
                        std::optional<float> min = std::nullopt, std::optional<float> max = std::nullopt);
  static Cvar makeString(std::string name, std::string def, std::string help);

  // Bound cvars read and write `target`, which must outlive the cvar; the default is what it
  // holds now. Writes the code makes to the variable itself run no callback, and bounds hold
  // only for what goes through the cvar.
  static Cvar bindBool(std::string name, bool& target, std::string help);
  static Cvar bindInt(std::string name, int& target, std::string help, std::optional<int> min = std::nullopt,
                      std::optional<int> max = std::nullopt);
  static Cvar bindFloat(std::string name, float& target, std::string help,
                        std::optional<float> min = std::nullopt, std::optional<float> max = std::nullopt);
  static Cvar bindString(std::string name, std::string& target, std::string help);

  const std::string& name() const { return name_; }
  const std::string& help() const { return help_; }
  Type type() const;
  // "bool", "int", "float" or "string".
  std::string_view typeName() const;
  const std::optional<double>& min() const { return min_; }
  const std::optional<double>& max() const { return max_; }

  // Numeric reads work across bool, int and float (a bool reads as 0 or 1, a float read as an
  // int truncates); a string cvar reads as 0 / false.
  bool getBool() const;
  int getInt() const;
  float getFloat() const;
  // The current value as the console shows it: "1"/"0" for bools, "0.25" for floats.
  std::string text() const;
  std::string defaultText() const;
  bool isDefault() const { return current() == default_; }

  // Parses `text` for this cvar's type and bounds. Returns the error, e.g.
  // "cvar sv_x: expected an integer, got 'abc'"; the value is untouched then.
  [[nodiscard]] std::optional<std::string> setText(std::string_view text);
  // Code-side writes convert between the numeric types and clamp into the bounds.
  void setBool(bool value);
  void setInt(int value);
  void setFloat(float value);
  // On a non-string cvar this parses like setText and keeps the value when parsing fails.
  void setString(std::string value);
  void reset();

  // Called after the value changed (not when a write leaves it the same).
  Cvar& onChange(OnChange callback);

 private:
  using Value = std::variant<bool, int, float, std::string>;
  // Same order of types as Value, after "none".
  using Target = std::variant<std::monostate, bool*, int*, float*, std::string*>;
  Cvar(std::string name, Value def, std::string help, std::optional<double> min, std::optional<double> max);
  Value current() const;
  void assign(Value value);
  static std::string format(const Value& value);

  std::string name_;
  std::string help_;
  Value default_;
  Value value_;
  std::optional<double> min_;
  std::optional<double> max_;
  Target target_;
  OnChange onChange_;
};

}  // namespace dl
