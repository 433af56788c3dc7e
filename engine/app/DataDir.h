#pragma once
#include <optional>
#include <string>

namespace dl {

// The folder for the player's data: `override` if given, else $XDG_DATA_HOME/dustline, else
// ~/.local/share/dustline. Created if missing; nullopt (with the reason) if that fails.
std::optional<std::string> resolveDataDir(const std::string& override, std::string& error);

}  // namespace dl
