#pragma once

namespace game {
// Registers every component type of the game (and the engine ones its data uses) by name, so
// scenes and templates can name them. Each subsystem folder lists its own in its Types.cpp.
void registerGameTypes();
}  // namespace game
