#pragma once

namespace dl {
class World;
class Console;
}  // namespace dl

namespace game {
// Hooks the game into a running engine: component types, console commands, and the services
// the process-wide holders use.
void install(dl::World& world, dl::Console& console);
}  // namespace game
