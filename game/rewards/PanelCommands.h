#pragma once
// Console commands that open and close panels by class name: the way to reach a panel that no
// screen opens (the gift pack), and to drive any panel from a script.
namespace dl {
class Console;
}

namespace game {

void registerPanelCommands(dl::Console& console);

}  // namespace game
