#pragma once
// The console's way into the shops no screen opens.
namespace dl {
class Console;
}

namespace game {
void registerShopCommands(dl::Console& console);
}  // namespace game
