#pragma once
// The box lottery's item prizes are trucks and trailers in their own colours.
#include "tools/picturegen/Picture.h"

namespace lottery_pictures {

struct VehicleLook {
  dl::Color body;
  dl::Color trim;
  bool cab = false;  // a truck has a cab; a trailer a tow bar
  int axles = 2;
};

inline void drawVehicle(picturegen::PictureCanvas& c, const VehicleLook& v) {
  using picturegen::rgb;
  const float ground = 96.0f;
  if (v.cab) {
    c.roundedRect(84.0f, 44.0f, 120.0f, ground - 6.0f, 6.0f, v.trim);
    c.roundedRect(92.0f, 50.0f, 114.0f, 66.0f, 3.0f, rgb(180, 220, 240));
  } else {
    c.line({100.0f, ground - 14.0f}, {122.0f, ground - 10.0f}, 3.0f, rgb(60, 60, 64));
  }
  const float right = v.cab ? 82.0f : 100.0f;
  c.roundedRect(8.0f, 30.0f, right, ground - 6.0f, 5.0f, v.body);
  c.rect(8.0f, 40.0f, right, 46.0f, v.trim);
  for (int i = 0; i < v.axles; ++i) {
    const float x = 24.0f + static_cast<float>(i) * 22.0f;
    c.disc(x, ground, 11.0f, rgb(30, 30, 34));
    c.disc(x, ground, 4.5f, rgb(170, 170, 176));
  }
  if (v.cab) {
    c.disc(104.0f, ground, 11.0f, rgb(30, 30, 34));
    c.disc(104.0f, ground, 4.5f, rgb(170, 170, 176));
  }
}

}  // namespace lottery_pictures
