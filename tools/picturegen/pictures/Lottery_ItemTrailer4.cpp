// A green three-axle trailer.
#include "tools/picturegen/Picture.h"
#include "tools/picturegen/pictures/Lottery_Vehicle.h"

using picturegen::rgb;

DL_PICTURE("Economy/ItemTrailer4", 128, 128, [](picturegen::PictureCanvas& c) {
  // Three axles put wheels at x 24, 46 and 68, under the body.
  lottery_pictures::drawVehicle(c, {rgb(70, 160, 80), rgb(240, 240, 220), false, 3});
});
