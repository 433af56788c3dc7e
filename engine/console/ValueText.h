#pragma once
// Reading and writing the numbers and switches typed at the console. Strict: the whole text
// must be the value, so "12abc" is not 12.
#include <optional>
#include <string>
#include <string_view>

namespace dl {

// Decimal, optional sign; nothing else.
std::optional<int> parseInt(std::string_view text);
// Decimal or exponent form; infinities and NaN are refused.
std::optional<float> parseFloat(std::string_view text);
// 1/0, true/false, on/off, yes/no, any case.
std::optional<bool> parseBool(std::string_view text);

// The shortest text that reads back as the same float ("0.1", "3", "1e-07").
std::string formatFloat(float value);

}  // namespace dl
