#pragma once
// Console commands that drive input in scenarios (docs/input.md lists them):
//   tap PATH, touch_down/touch_move/touch_up ID X Y, stick NAME X Y, action N down|up,
//   key NAME down|up.
// They push platform events onto the world's PlatformEventQueue or act on the world's
// InputDevices, looked up when a command runs.
namespace dl {

class Console;
class World;

void registerInputCommands(Console& console, World& world);

}  // namespace dl
