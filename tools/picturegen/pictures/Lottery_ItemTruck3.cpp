// A red truck with a yellow cab.
#include "tools/picturegen/Picture.h"
#include "tools/picturegen/pictures/Lottery_Vehicle.h"

using picturegen::rgb;

DL_PICTURE("Economy/ItemTruck3", 128, 128, [](picturegen::PictureCanvas& c) {
  lottery_pictures::drawVehicle(c, {rgb(214, 70, 50), rgb(250, 200, 60), true, 2});
});
