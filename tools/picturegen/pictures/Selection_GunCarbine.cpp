// The selection screen's carbine (M4a1).
#include "tools/picturegen/pictures/Selection_Carbine.h"

DL_PICTURE("Economy/GunCarbine", 400, 200,
           [](picturegen::PictureCanvas& c) { selection_pictures::drawCarbine(c, false); });
