#pragma once
// One gun of the gun shop, on the object that shows it: names, price and the five stat amounts.
#include <string>

#include "engine/core/Component.h"

namespace game {

class GunsItem : public dl::Behaviour {
  DL_COMPONENT(GunsItem)
 public:
  int id = 0;
  std::string name;
  std::string nameCh;
  int price = 0;
  int state = 0;  // ownership flag as last read: 1 owned
  // Bar fills, 0 to 1.
  float Damage = 0.0f;
  float Accuracy = 0.0f;
  float FireRate = 0.0f;
  float Portablity = 0.0f;
  float Bullets = 0.0f;
};

}  // namespace game
