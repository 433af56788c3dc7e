#pragma once
// Module-private: structural checks of one Detour tile read from disk, so a damaged cache file
// is refused instead of handing the library indices that point outside the tile.

namespace dl {

// nullptr when the tile's counts, sizes and indices are consistent; else the first problem.
const char* checkTileData(const unsigned char* data, int size, int maxPolys);

}  // namespace dl
