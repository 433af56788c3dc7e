#pragma once
// The town's other buildings: a block of flats or shops (a solid body with windows, a door and
// a shopfront drawn on it) and a burnt-out ruin (a roofless walk-in shell broken to uneven
// heights). Parts are in the house's own frame, the door on its -z face.
#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen {

void buildBlockHouse(SceneNode& house, const House& h, int layer);
void buildRuinHouse(SceneNode& house, const House& h, int layer);

// Heights of a ruin's wall pieces as parts of its full height, taken in turn from the seed on.
double ruinPieceHeight(int seed, int piece);

}  // namespace mapgen
