// The selection screen's second carbine (M4a12): the carbine with a scope and a grenade tube.
#include "tools/picturegen/pictures/Selection_Carbine.h"

DL_PICTURE("Economy/GunCarbineGrenade", 400, 200,
           [](picturegen::PictureCanvas& c) { selection_pictures::drawCarbine(c, true); });
