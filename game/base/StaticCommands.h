#pragma once

namespace dl {
class Console;
}

namespace game {
// `static FIELD [VALUE]` and `static resetParam`: read and write the match record from scripts.
void registerStaticCommands(dl::Console& console);
}  // namespace game
