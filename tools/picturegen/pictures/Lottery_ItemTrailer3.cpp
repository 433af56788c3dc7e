// A blue two-axle trailer.
#include "tools/picturegen/Picture.h"
#include "tools/picturegen/pictures/Lottery_Vehicle.h"

using picturegen::rgb;

DL_PICTURE("Economy/ItemTrailer3", 128, 128, [](picturegen::PictureCanvas& c) {
  // `false` gives a tow bar; two axles put wheels at x 24 and 46.
  lottery_pictures::drawVehicle(c, {rgb(60, 130, 200), rgb(230, 236, 240), false, 2});
});
