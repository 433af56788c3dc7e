#pragma once
// The result panels a mission opens, by class name (the panel layer is above the rules).
#include <string_view>

namespace game::panels {

inline constexpr std::string_view kWinPanel = "WinPanel";
inline constexpr std::string_view kLostPanel = "LostPanel";

}  // namespace game::panels
