#pragma once
// Small text helpers shared by every module. Case folding is ASCII only: the names compared
// this way (key names, switches, layout words) are ASCII, and other bytes stay as they are.
#include <string>
#include <string_view>
#include <vector>

namespace dl {

std::string toLower(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The pieces between separators, empty ones included: "a,,b" gives "a", "", "b" and "a,"
// gives "a", "". An empty text gives no pieces.
std::vector<std::string> split(std::string_view text, char separator);

}  // namespace dl
