// A purple three-axle trailer with gold trim.
#include "tools/picturegen/Picture.h"
#include "tools/picturegen/pictures/Lottery_Vehicle.h"

using picturegen::rgb;

DL_PICTURE("Economy/ItemTrailer5", 128, 128, [](picturegen::PictureCanvas& c) {
  lottery_pictures::drawVehicle(c, {rgb(150, 90, 190), rgb(250, 210, 90), false, 3});
});
