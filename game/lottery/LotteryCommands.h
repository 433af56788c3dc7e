#pragma once

namespace dl {
class Console;
}

namespace game {
// `lottery turn|grid|draw`: opens the prize wheel, the nine-box grid or the box lottery over
// whatever is on screen. The box lottery has no button anywhere in the game; this is its door.
void registerLotteryCommands(dl::Console& console);
}  // namespace game
