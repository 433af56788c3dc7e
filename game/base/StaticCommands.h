#pragma once

namespace dl {
class Console;
}

namespace game {
// The match record as cvars over its fields: static.FIELD (static.level, static.autoFire, ...)
// and one per array entry by gun index (static.bullet.0 .. static.bullet.5, static.hasGun.0 ..
// static.hasGun.5). Their defaults are the values the fields hold when this runs (program start).
// Also `static FIELD [VALUE]`, `static bullet|hasGun [INDEX [VALUE]]` and `static resetParam`,
// the short spelling scripts use: bare values, switches as true/false, arrays as [100,50,...].
void registerStaticCommands(dl::Console& console);
}  // namespace game
